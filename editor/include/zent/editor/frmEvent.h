// The event editor: the modal dialog in which one event mapping is created or changed (its
// name, description, enabled flag, infrared command and Zonbo zone).
//
// Both plug-ins use it on their own engine. What differs between them is one setting, the
// EditorFlavour given at construction:
//   - the output plug-in loads tovrel.cfg afresh when the dialog loads, the input plug-in
//     uses the configuration text it already holds;
//   - the input plug-in fills and shows the zone list before it selects the current command,
//     the output plug-in after;
//   - the zone list is "ZoneListBox" (with a tool tip) in the input plug-in and
//     "ZoneNrListBox" in the output plug-in;
//   - the zone list hides when ZonboEnabled is below 1 (output) or is 0 (input); the output
//     plug-in also selects zone 0 when it shows it;
//   - with no current protocol, the output plug-in's load also selects the first command;
//   - add mode: the output plug-in keeps the current selection with empty texts and forgets
//     the current protocol, the input plug-in selects the first protocol and command;
//   - OK with the Zonbo interface absent writes zone 0 (output) or keeps the record's zone
//     (input); the interface is present when ZonboEnabled is not 0 (output) or above 0
//     (input).
// Choosing a protocol or a command changes the engine's current protocol and command names
// for the whole plug-in.
#pragma once

#include <cstdint>

#include "zent/events/clsZentEvent.h"
#include "zent/ui/Ui.h"

namespace zent::engine { class ZentMod; }

namespace zent::editor {

enum class EditorFlavour { Input, Output };

class frmEvent : public ui::Form {
public:
    frmEvent(ui::UiHost& host, engine::ZentMod& engine, EditorFlavour flavour);

    // vMode 0 adds, any other value edits myEvent. Shows the dialog modally; when the person
    // leaves with OK, writes the dialog's values into myEvent and returns true. Otherwise
    // myEvent is untouched and the result is false.
    bool ShowMe(std::int32_t vMode, events::clsZentEvent& myEvent);

    // Set by OK, cleared by Cancel; false when the dialog is made or closed any other way.
    bool OKFlag() const { return m_okFlag; }
    EditorFlavour Flavour() const { return m_flavour; }

private:
    // Declared before the controls, whose zone list takes its name from the flavour.
    const EditorFlavour m_flavour;
    engine::ZentMod& m_engine;
    bool m_okFlag = false;

public:
    ui::Frame& Frame1 = Add<ui::Frame>("Frame1");
    ui::Label& Label1 = Add<ui::Label>("Label1");
    ui::TextBox& EventName = Add<ui::TextBox>("EventName");
    ui::Label& Label2 = Add<ui::Label>("Label2");
    ui::TextBox& EventDescription = Add<ui::TextBox>("EventDescription");
    ui::CheckBox& EvtEnable = Add<ui::CheckBox>("EvtEnable");
    ui::Frame& Frame2 = Add<ui::Frame>("Frame2");
    ui::Label& Label3 = Add<ui::Label>("Label3");
    ui::ComboBox& Protocol = Add<ui::ComboBox>("Protocol");
    ui::Label& Label4 = Add<ui::Label>("Label4");
    ui::ComboBox& SendCmd = Add<ui::ComboBox>("SendCmd");
    ui::Label& ZonboLabel = Add<ui::Label>("ZonboLabel");
    // ZoneListBox in the input plug-in, ZoneNrListBox in the output plug-in.
    ui::ComboBox& ZoneList = Add<ui::ComboBox>(ZoneListName(m_flavour));
    ui::PictureBox& Picture1 = Add<ui::PictureBox>("Picture1");
    ui::CommandButton& OKButton = Add<ui::CommandButton>("OKButton");
    ui::CommandButton& CancelButton = Add<ui::CommandButton>("CancelButton");

    static const char* ZoneListName(EditorFlavour flavour);
    // The picture Picture1 shows: the opening plug-in's own, in its folder (the plug-ins
    // install them there under these names).
    static const char* PictureFile(EditorFlavour flavour);

protected:
    void Form_Load() override;

private:
    void Protocol_Click();
    void SendCmd_Click();
    void OKButton_Click();
    void CancelButton_Click();

    // Design: captions, tips, places (frmEventDesign.cpp).
    void LayOut();

    // Load steps.
    void FillProtocolList();
    void SelectCurrentCommand();
    void FillZoneList();
    void ShowOrHideZoneList();

    // ShowMe's preparations and its final write.
    void PrepareEdit(const events::clsZentEvent& myEvent);
    void PrepareAdd();
    void WriteInto(events::clsZentEvent& myEvent);

    bool IsOutput() const { return m_flavour == EditorFlavour::Output; }
    bool ZonboPresent() const;
};

}  // namespace zent::editor
