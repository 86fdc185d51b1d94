// The remote manager's window: the port, receiver, transmitter, beep and Zonbo settings, the
// protocol and command lists, and the recording view in which a key press of a real remote is
// captured, drawn as a waveform and decoded.
//
// It works directly on the plug-in's engine: the settings it changes are written into
// tovrel.cfg at once, and what it leaves in the engine when it closes (settings, ConfigText,
// decoder and recording state, current names) is what the plug-in goes on with. Code that
// sets a check box, option, list selection or scroll value runs that control's handler when
// the value changes (the toolkit's change rule); the opening procedure relies on it.
//
// Captions show a literal '&' doubled: the recognised command "SONY&Power" is the caption
// "SONY&&Power".
//
// The command library (storing and deleting commands), the protocol editor's menu entries,
// the calibration and ProcDelay entries and the test send are in Form1Library.cpp,
// Form1ProtocolEditor.cpp, Form1Calibration.cpp and Form1Send.cpp. The window is the
// protocol editor's owner: the dialog reads and selects its protocol list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zent/manager/ManagerSettings.h"
#include "zent/manager/NewProtocol.h"
#include "zent/ui/Ui.h"

namespace zent::engine { class ZentMod; }

namespace zent::manager {

struct JudgedCapture;

// The size button's caption: it shrinks the full window ("-") and enlarges the compact one ("+").
inline const char* SizeButtonCaption(bool fullSize) { return fullSize ? "-" : "+"; }

// Full-size and compact window sizes, in twips.
inline constexpr int kFullWidth = 8385;
inline constexpr int kFullHeight = 4875;
inline constexpr int kCompactWidth = 3315;
inline constexpr int kCompactHeight = 1740;

// The waveform's first sample lies this many samples right of the drawing's origin.
inline constexpr std::int16_t kWaveStartOffset = 15;

class Form1 : public ui::Form, public ProtocolEditorOwner {
public:
    Form1(ui::UiHost& host, engine::ZentMod& engine, ManagerSettings settings = {});

    // Rebuilds the port list from the ports that open, and opens ComPort again.
    void ListAvailableCOM();
    // The Record button: one capture, drawn, decoded and shown.
    void RecordCommand();
    // Draws the samples of buffer on the window at offset (in samples) and the recording's
    // zoom, and returns them as "0"/"1" text.
    std::string DrawWaveform(const std::string& buffer, std::int16_t offset);

    // The protocol list rebuilt from ConfigText: each section name from [General] up to
    // [END], then "Recorded". Nothing is selected.
    void FillProtocolList();
    // The command list of the selected protocol, its first entry selected.
    void LoadCommandList();
    // Draws the recording at its offset and zoom and keeps the samples drawn.
    void RedrawWaveform();
    // Draws a new recording buffer from its first sample at zoom 1, the scroll bar set to
    // run over all of it.
    void ShowWaveformFromStart();

    // The protocol editor dialog, unloaded when the window is left with OK.
    void AttachProtocolEditor(ui::Form* editor) { m_protocolEditor = editor; }

    bool WindowFullSize() const { return m_windowFullSize; }
    const ManagerSettings& Settings() const { return m_settings; }
    engine::ZentMod& Engine() { return m_engine; }

    // --- the protocol editor's owner (Form1ProtocolEditor.cpp) -----------------------------
    ui::Form& ManagerWindow() override { return *this; }
    std::vector<std::string> ProtocolEntries() const override;
    int SelectedProtocol() const override { return Protocol.ListIndex(); }
    RecordingFields Recording() const override;
    void RefillProtocolList() override { FillProtocolList(); }
    void SelectProtocol(int index, bool reload) override;
    void SetPulseLength(const std::string& text) override;

private:
    engine::ZentMod& m_engine;
    const ManagerSettings m_settings;
    bool m_windowFullSize = true;
    // Whether the port the settings name opened the last time the window tried it: a capture
    // on a port that is not open would only wait for its time-out.
    bool m_portOpen = false;
    // Set when the opening found the configuration broken: the window then closes without
    // writing that text back.
    bool m_configurationBroken = false;
    bool m_saveFailureShown = false;
    ui::Form* m_protocolEditor = nullptr;
    // Made at its first use.
    std::unique_ptr<NewProtocol> m_newProtocol;

public:
    // --- settings, upper right -------------------------------------------------------------
    ui::ComboBox& ComList = Add<ui::ComboBox>("ComList");
    ui::Label& ReceiverType = Add<ui::Label>("ReceiverType");
    ui::Label& ProcDelayparameter = Add<ui::Label>("ProcDelayparameter");
    ui::CheckBox& BeepCheckbox = Add<ui::CheckBox>("BeepCheckbox");
    ui::CheckBox& TxDCheckBox = Add<ui::CheckBox>("TxDCheckBox");
    ui::CheckBox& IrDACheckBox = Add<ui::CheckBox>("IrDACheckBox");
    ui::CheckBox& ZonboCheckbox = Add<ui::CheckBox>("ZonboCheckbox");
    ui::ComboBox& Zone = Add<ui::ComboBox>("Zone");
    ui::Label& ZonboAnswer = Add<ui::Label>("ZonboAnswer");
    ui::Label& ZoneNr = Add<ui::Label>("ZoneNr");
    ui::ListBox& TestListBox = Add<ui::ListBox>("TestListBox");
    ui::CommandButton& OKButton = Add<ui::CommandButton>("OKButton");

    // --- protocol and command, upper left (what the compact window keeps) ------------------
    ui::Label& ProtCaption = Add<ui::Label>("ProtCaption");
    ui::ComboBox& Protocol = Add<ui::ComboBox>("Protocol");
    ui::Label& SendCmdCaption = Add<ui::Label>("SendCmdCaption");
    ui::ComboBox& SendCmd = Add<ui::ComboBox>("SendCmd");
    ui::CommandButton& SendButton = Add<ui::CommandButton>("SendButton");
    ui::CommandButton& MinButton = Add<ui::CommandButton>("MinButton");

    // --- the decoded fields ----------------------------------------------------------------
    ui::Frame& Frame1 = Add<ui::Frame>("Frame1");
    ui::Label& AddrVal = Add<ui::Label>("AddrVal");
    ui::Label& CmdVal = Add<ui::Label>("CmdVal");
    ui::Label& ToggleVal = Add<ui::Label>("ToggleVal");
    ui::Label& Line1 = Add<ui::Label>("Line1");
    ui::Label& IRCommandCaption = Add<ui::Label>("IRCommandCaption");
    ui::Label& IRCommand = Add<ui::Label>("IRCommand");
    ui::Label& PulseCaption = Add<ui::Label>("PulseCaption");
    ui::TextBox& SendPulse = Add<ui::TextBox>("SendPulse");
    ui::CommandButton& SaveCmdButton = Add<ui::CommandButton>("SaveCmdButton");
    ui::CommandButton& DeleteCmdButton = Add<ui::CommandButton>("DeleteCmdButton");
    ui::CommandButton& RecButton = Add<ui::CommandButton>("RecButton");
    ui::Label& CodeCaption = Add<ui::Label>("CodeCaption");
    ui::TextBox& CodeStr = Add<ui::TextBox>("CodeStr");
    ui::Label& BitNr = Add<ui::Label>("BitNr");
    ui::Label& GType = Add<ui::Label>("GType");
    ui::Label& Rpt = Add<ui::Label>("Rpt");
    ui::Label& GProt = Add<ui::Label>("GProt");
    ui::Label& OnesCaption = Add<ui::Label>("OnesCaption");
    ui::Label& plen1 = Add<ui::Label>("plen1");
    ui::Label& ZerosCaption = Add<ui::Label>("ZerosCaption");
    ui::Label& plen0 = Add<ui::Label>("plen0");

    // --- the waveform ----------------------------------------------------------------------
    ui::Label& Signal = Add<ui::Label>("Signal");
    ui::HScrollBar& HScroll1 = Add<ui::HScrollBar>("HScroll1");
    ui::CommandButton& GReset = Add<ui::CommandButton>("GReset");
    ui::CommandButton& Gshr = Add<ui::CommandButton>("Gshr");
    ui::CommandButton& GExt = Add<ui::CommandButton>("GExt");

    // --- menus -----------------------------------------------------------------------------
    ui::Menu& FileMenu = AddMenu("FileMenu", "&File");
    ui::Menu& FileNewMenu = FileMenu.Add("FileNewMenu", "&New Protocol");
    ui::Menu& EditMenu = FileMenu.Add("EditMenu", "&Edit Protocol");
    ui::Menu& ProtoDeleteMenu = FileMenu.Add("ProtoDeleteMenu", "&Delete Protocol");
    ui::Menu& FileSeparator1 = FileMenu.Add("FileSeparator1", "-");
    ui::Menu& CalibrationMenu = FileMenu.Add("CalibrationMenu", "&AutoCalibrate");
    ui::Menu& MenuProcDelay = FileMenu.Add("MenuProcDelay", "&ProcDelay");
    ui::Menu& FileSeparator2 = FileMenu.Add("FileSeparator2", "-");
    ui::Menu& FileExit = FileMenu.Add("FileExit", "E&xit");
    ui::Menu& InterfaceMenu = AddMenu("InterfaceMenu", "&Interface");
    ui::Menu& StdDcdMenu = InterfaceMenu.Add("StdDcdMenu", "Standard &DCD");
    ui::Menu& IRMouseMenu = InterfaceMenu.Add("IRMouseMenu", "IR Mouse");
    ui::Menu& HelpMenu = AddMenu("HelpMenu", "&Help");
    ui::Menu& HelpContentMenu = HelpMenu.Add("HelpContentMenu", "&Contents");
    ui::Menu& WebPageMenu = HelpMenu.Add("WebPageMenu", "&Web Page");
    ui::Menu& UpdateMenu = HelpMenu.Add("UpdateMenu", "Check for &Updates");
    ui::Menu& HelpSeparator = HelpMenu.Add("HelpSeparator", "-");
    ui::Menu& AboutMenu = HelpMenu.Add("AboutMenu", "&About");

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    // Design: captions, tool tips and places (Form1Design.cpp).
    void LayOut();
    void ConnectHandlers();

    // Opening steps (Form1.cpp).
    void ShowReceiverKind(bool irMouse);
    void ShowTransmitter(std::int32_t transmitterLine);
    void ShowZonbo();
    // False when the configuration has no [General] or no [END] section.
    bool ConfigurationComplete() const;
    void ReportBrokenConfiguration();
    // Saves ConfigText; a failure is shown to the person instead of thrown.
    void SaveOrTell();

    // Settings handlers (Form1.cpp, Form1Ports.cpp).
    void ComList_Click();
    void StdDcdMenu_Click();
    void IRMouseMenu_Click();
    void TxDCheckBox_Click();
    void IrDACheckBox_Click();
    void BeepCheckbox_Click();
    void ZonboCheckbox_Click();
    void Zone_Click();
    void MinButton_Click();
    void OKButton_Click();

    // Help menu (Form1Help.cpp).
    void HelpContentMenu_Click();
    void WebPageMenu_Click();
    void UpdateMenu_Click();
    void AboutMenu_Click();
    void OpenOnDesktop(const std::string& target);

    // Protocol and command lists (Form1Lists.cpp).
    void Protocol_Click();
    void SendCmd_Click();
    void ClearRecordingFields();
    void SetListColours(ui::Color color);

    // Recording view (Form1Recording.cpp).
    void ClearDecodedFields();
    // Refuses with its reason (and true) when nothing can be recorded now.
    bool RefuseRecording();
    void ShowFamily(std::int16_t family);
    void ShowRuns(const std::vector<std::int16_t>& marks, const std::vector<std::int16_t>& spaces);
    void ShowVerdict(const JudgedCapture& judged);
    void ShowFields(std::int16_t family, const std::string& toggle, const std::string& clearedCode,
                    const std::string& address, const std::string& command);
    void SelectRecognisedCommand();
    void Beep(std::int32_t frequencyHz, std::int32_t durationMs);
    void HScroll1_Change();
    bool WaveformShown();
    void GExt_Click();
    void Gshr_Click();
    void GReset_Click();

    // Command library (Form1Library.cpp).
    void ConnectEditingHandlers();
    void SaveCmdButton_Click();
    void DeleteCmdButton_Click();
    // The name the person gives the new command; empty when none was given.
    std::string AskCommandName();
    void ShowStoredCommand(const std::string& name);
    // Saves an edit of ConfigText; on failure puts back the text before it and says so.
    // The edit applied to the freshest file and saved: whether it applied, or nothing when the
    // save failed (told to the person, the edit undone).
    std::optional<bool> SaveEdit(const std::function<bool(engine::ZentMod&)>& edit);

    // Protocol editor menus (Form1ProtocolEditor.cpp).
    NewProtocol& ProtocolEditor();
    void FileNewMenu_Click();
    void EditMenu_Click();
    void ProtoDeleteMenu_Click();

    // Calibration and ProcDelay (Form1Calibration.cpp).
    void CalibrationMenu_Click();
    // False when the run ended for want of a signal.
    bool RunCalibration();
    void CalibrationSucceeded(std::int16_t bandStart);
    void MenuProcDelay_Click();
    // The label, the PROCDELAY= line and the file; a failed save is shown.
    void WriteProcDelay(std::int16_t procDelay);

    // Test send (Form1Send.cpp).
    void SendButton_Click();
    bool TakeProtocolValues();
    void ShowSentWaveform(const std::string& pulses, std::int32_t slotMicros);
};

}  // namespace zent::manager
