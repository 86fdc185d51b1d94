// The protocol editor: the "Protocol Parameters" dialog in which a protocol section of
// tovrel.cfg is created or its parameters changed, and the File menu's delete of a protocol.
//
// The remote manager window owns one NewProtocol, made with
// ui::Make<NewProtocol>(host, engine, owner), and calls its three menu actions:
//
//   FileNewMenu_Click()     -> NewProtocolMenu()
//   EditMenu_Click()        -> EditProtocolMenu()
//   ProtoDeleteMenu_Click() -> DeleteProtocolMenu()
//
// The two that open the dialog disable the manager window and step it aside (it stays in its
// own modal session; a manager shown modeless is hidden instead), show the dialog modally, and enable and show the manager again on
// every way out: Save, Cancel, the close box, a configuration text the dialog cannot be
// filled from, a failure. The dialog is unloaded again before they return. None of the three
// throws: a failure is shown in a message box.
//
// What the dialog needs of the manager is the ProtocolEditorOwner below; the manager
// implements it (or hands over a small adapter). Every change to the file needs the person's
// Yes, is made with the engine's writer edits and saved at once; after a change the dialog
// tells the owner to refill and reselect its protocol list through the same interface.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zent/ui/Ui.h"

namespace zent::engine {
class ZentMod;
struct ProtocolDefinition;
}

namespace zent::manager {

// The recording view's texts as the manager shows them; read when a new protocol is made
// from a recording (the current protocol is Recorded). The family found by the timing
// analysis is the engine's GenericKind, which the dialog reads itself.
struct RecordingFields {
    std::string Code;         // CodeStr: "G" and the bits
    std::string BitCount;     // BitNr
    std::string Repeat;       // Rpt: "Y" when the frame repeats
    std::string SyncType;     // GType: "0", "1" or "2"
    std::string PulseLength;  // SendPulse: the slot length in microseconds
};

// What the protocol editor asks of the window that opens it.
class ProtocolEditorOwner {
public:
    virtual ~ProtocolEditorOwner() = default;

    // The window the dialog stands in for while it is open.
    virtual ui::Form& ManagerWindow() = 0;
    // The entries of the protocol list in order (the file's sections, then Recorded) and the
    // selected index (-1 when none).
    virtual std::vector<std::string> ProtocolEntries() const = 0;
    virtual int SelectedProtocol() const = 0;
    virtual RecordingFields Recording() const = 0;

    // Refills the protocol list from the engine's ConfigText: the section names after
    // [General] up to END, then Recorded; nothing selected afterwards.
    virtual void RefillProtocolList() = 0;
    // Selects an entry of the protocol list. The protocol selection (parameters, command
    // list) runs when the selection changes, and also when it does not if reload is true:
    // the dialog asks for that after it rewrote the protocol's parameters.
    virtual void SelectProtocol(int index, bool reload) = 0;
    // Puts a text into the pulse-length field (SendPulse).
    virtual void SetPulseLength(const std::string& text) = 0;
};

// ProtocolEditMode values.
inline constexpr std::int16_t kNewProtocolMode = 0;
inline constexpr std::int16_t kEditProtocolMode = 1;
inline constexpr std::int16_t kDeleteProtocolMode = 2;

class NewProtocol : public ui::Form {
public:
    NewProtocol(ui::UiHost& host, engine::ZentMod& engine, ProtocolEditorOwner& owner);

    // --- the manager's File menu ---
    // A new protocol: seeded from the recording on show when the current protocol is
    // Recorded and a code was recorded, otherwise from the [Template] section.
    void NewProtocolMenu();
    // The parameters of the protocol selected in the manager's list (not Template or
    // Recorded).
    void EditProtocolMenu();
    // Removes the selected protocol's section with its commands, after a Yes.
    void DeleteProtocolMenu();

    // What the last menu action was; kept after the dialog closes.
    std::int16_t ProtocolEditMode() const { return m_protocolEditMode; }
    // The manager's protocol list index when the dialog last opened.
    int SavedProtocolIndex() const { return m_savedProtocolIndex; }

private:
    engine::ZentMod& m_engine;
    ProtocolEditorOwner& m_owner;
    std::int16_t m_protocolEditMode = kNewProtocolMode;
    int m_savedProtocolIndex = -1;

public:
    ui::Label& Label1 = Add<ui::Label>("Label1");
    ui::TextBox& CProtIn = Add<ui::TextBox>("CProtIn");
    ui::Label& Label2 = Add<ui::Label>("Label2");
    ui::TextBox& ProtDesc = Add<ui::TextBox>("ProtDesc");
    ui::Label& Label3 = Add<ui::Label>("Label3");
    ui::ComboBox& GProtoIn = Add<ui::ComboBox>("GProtoIn");
    ui::Label& Label4 = Add<ui::Label>("Label4");
    ui::TextBox& SendPlsIn = Add<ui::TextBox>("SendPlsIn");
    ui::Label& Label5 = Add<ui::Label>("Label5");
    ui::TextBox& RepeatIn = Add<ui::TextBox>("RepeatIn");
    ui::Label& Label6 = Add<ui::Label>("Label6");
    ui::TextBox& BitGIn = Add<ui::TextBox>("BitGIn");
    ui::Label& Label7 = Add<ui::Label>("Label7");
    ui::TextBox& Bit0In = Add<ui::TextBox>("Bit0In");
    ui::Label& Label8 = Add<ui::Label>("Label8");
    ui::TextBox& Bit1In = Add<ui::TextBox>("Bit1In");
    ui::Label& Label9 = Add<ui::Label>("Label9");
    ui::TextBox& GRepeatIn = Add<ui::TextBox>("GRepeatIn");
    ui::CommandButton& CreateButton = Add<ui::CommandButton>("CreateButton");
    ui::CommandButton& CancelButton = Add<ui::CommandButton>("CancelButton");

private:
    void GProtoIn_Click();
    void CreateButton_Click();
    void CancelButton_Click();

    // Design: captions and places (NewProtocolDesign.cpp).
    void LayOut();

    // Opening (NewProtocolOpening.cpp).
    void OpenDialog();
    void FillKindList();
    bool CanSeedFromRecording() const;
    void SeedFromRecording();
    bool FillFromFile();
    void BringManagerBack();

    // Menus, Save and Cancel (NewProtocol.cpp).
    std::string SelectedEntry() const;
    // Runs a menu's or button's action; a failure is shown, never thrown to the caller.
    template <class Action>
    void Guarded(Action&& action);
    // Runs an edit of ConfigText and saves it. False when the edit found nothing to change
    // (then notFoundMessage, when given, is shown) or when the edit or the save failed, which
    // puts the text back as the file still has it and says so.
    bool EditAndSave(const std::function<bool()>& edit, const char* notFoundMessage);
    bool Confirmed(const engine::ProtocolDefinition& def);
    bool WriteProtocol(const engine::ProtocolDefinition& def);
    int IndexToSelect(const engine::ProtocolDefinition& def);
    void ShowKindDefaults(int kind);

    bool Editing() const { return m_protocolEditMode == kEditProtocolMode; }
};

}  // namespace zent::manager
