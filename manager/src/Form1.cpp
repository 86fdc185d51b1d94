// The window's opening and closing, and the settings it changes: receiver kind, transmitter
// line, IrDA, beeps, the Zonbo interface and its zone, and the compact size.
#include "zent/manager/Form1.h"

#include <exception>
#include <string>

#include "zent/driver/Kavrin.h"
#include "zent/engine/EngineTypes.h"
#include "zent/engine/ZentMod.h"

namespace zent::manager {
namespace {

using driver::kOff;
using driver::kOn;

// Zone numbers run from 1 to 8, while the list's indexes run from 0 to 7; the code converts by
// adding or subtracting 1.
constexpr int kZones = 8;
constexpr int kLinePatterns = 8;

// The opening goes on past a step that fails: that step does nothing, the next one runs.
template <class Step>
void Skipping(Step&& step) {
    // Only exceptions derived from std::exception are swallowed; anything else still leaves the
    // opening.
    try {
        step();
    } catch (const std::exception&) {
    }
}

void SetChecked(ui::CheckBox& box, bool checked) {
    box.SetValue(checked ? ui::kChecked : ui::kUnchecked);
}

// Any value other than kChecked counts as off.
bool IsChecked(const ui::CheckBox& box) { return box.Value() == ui::kChecked; }

}  // namespace

Form1::Form1(ui::UiHost& host, engine::ZentMod& engine, ManagerSettings settings)
    : Form(host, "Form1"), m_engine(engine), m_settings(std::move(settings)) {
    LayOut();
    ConnectHandlers();
}

// --- opening ----------------------------------------------------------------------------------

void Form1::Form_Load() {
    // Both flags describe one showing of the window. Left set from an earlier one, they would
    // suppress the save on unload or the message about a failed save.
    m_configurationBroken = false;
    m_saveFailureShown = false;
    // A validation made before the window opened does not count: StoreRefusal wants the code
    // validated again.
    m_engine.ValidationState.Validated = false;
    m_engine.ValidationState.PendingCount = 0;
    Skipping([this] {
        ReceiverType.SetVisible(false);
        FileExit.SetVisible(false);
    });
    // The window works on the text and settings the plug-in loaded; the file is not read.
    Skipping([this] {
        SetCaption("Orvel's Infrared Input Plugin Configuration v" + m_settings.VersionText);
    });
    Skipping([this] {
        Zone.Clear();
        for (int zone = 1; zone <= kZones; ++zone) Zone.AddItem(std::to_string(zone));
    });
    // MinButton_Click flips this flag before acting on it, so the first click after opening makes
    // the window compact.
    m_windowFullSize = true;
    // Checked before any step writes the file: a save of a text without its [END] line would
    // cut off what follows its last ']'.
    if (!ConfigurationComplete()) {
        ReportBrokenConfiguration();
        return;  // the window is closed; touching it now would open it again
    }
    Skipping([this] { ListAvailableCOM(); });
    Skipping([this] {
        // The single interface number holds both the receiver kind and the transmitter line; the
        // split gives each display function its own part.
        const engine::InterfaceParts parts = engine::SplitInterfaceType(m_engine.Settings.InterfaceType);
        ShowReceiverKind(parts.IRMouseReceiver);
        ShowTransmitter(parts.TransmitterLine);
    });
    Skipping([this] { SetChecked(BeepCheckbox, m_engine.Settings.BeepOn); });
    Skipping([this] {
        // Leaves only this step's lambda; the opening goes on with the next step.
        if (!m_engine.Settings.BeepOn) return;
        Beep(5000, 50);
        Beep(2000, 50);
        Beep(5000, 50);
    });
    // Has to follow ShowTransmitter: with the Zonbo interface on, it clears and disables the
    // transmitter box that the earlier step may have ticked.
    Skipping([this] { ShowZonbo(); });
    // The list must be filled before the later step selects the stored ProtocolIndex in it.
    Skipping([this] { FillProtocolList(); });
    Skipping([this] { ProcDelayparameter.SetCaption(std::to_string(m_engine.Settings.ProcDelay)); });
    Skipping([this] { Protocol.SetListIndex(m_engine.Settings.ProtocolIndex); });
    Skipping([this] {
        HScroll1.SetMin(0);
        HScroll1.SetMax(0);
        HScroll1.SetValue(0);
    });
    Skipping([this] {
        for (int pattern = 0; pattern < kLinePatterns; ++pattern)
            TestListBox.AddItem(std::to_string(pattern));
    });
}

// Updates the engine's ReceiverKind and the display, but not the stored InterfaceType. The opening
// can therefore call it freely, and the two menu handlers change the stored number themselves.
void Form1::ShowReceiverKind(bool irMouse) {
    m_engine.ReceiverKind = irMouse ? engine::kIRMouseReceiver : engine::kStandardReceiver;
    IRMouseMenu.SetChecked(irMouse);
    StdDcdMenu.SetChecked(!irMouse);
    ReceiverType.SetCaption(irMouse ? "IRMouse" : "DCDStd");
}

void Form1::ShowTransmitter(std::int32_t transmitterLine) {
    if (transmitterLine == 0) {
        SetChecked(TxDCheckBox, false);
        SetChecked(IrDACheckBox, false);
    } else if (transmitterLine == 1) {
        SetChecked(TxDCheckBox, true);
        SetChecked(IrDACheckBox, false);
    }
}

void Form1::ShowZonbo() {
    // One number serves as switch and zone: 0 is off, and a positive value is the zone. A stored 3
    // selects index 2, the entry "3".
    const std::int16_t zonbo = m_engine.Settings.ZonboEnabled;
    if (zonbo > 0) {
        // Has its own guard, so that a zone the list refuses, such as 9 with its eight entries,
        // does not keep the rest of the Zonbo display and the driver mode from being set.
        Skipping([this, zonbo] { Zone.SetListIndex(zonbo - 1); });
        Zone.SetVisible(true);
        SetChecked(ZonboCheckbox, true);
        ZonboAnswer.SetVisible(true);
        ZoneNr.SetVisible(true);
        m_engine.Driver().SetMode(driver::kModeZonbo);
        SetChecked(TxDCheckBox, false);
        TxDCheckBox.SetEnabled(false);
    } else {
        Zone.SetVisible(false);
        SetChecked(ZonboCheckbox, false);
        ZonboAnswer.SetVisible(false);
        ZoneNr.SetVisible(false);
    }
}

bool Form1::ConfigurationComplete() const {
    const std::string& text = m_engine.ConfigText;
    // A result of 0 means that [General] was not found. The search for [END] starts from the
    // position found, so an [END] line standing only above [General] does not count.
    const engine::Position general = engine::FindAfter("[General]", text, 1);
    // Only an [END] line (exact letter case) after [General] ends the protocol list.
    return general != 0 && text.find("\n[END]", static_cast<std::size_t>(general)) != std::string::npos;
}

void Form1::FillProtocolList() {
    Protocol.Clear();
    for (const std::string& name : m_engine.ListProtocols()) Protocol.AddItem(name);
    // Added last, so its index equals the number of protocols listed from the file.
    Protocol.AddItem("Recorded");
}

void Form1::ReportBrokenConfiguration() {
    Host().MsgBox("There is an error in the configuration file.\r\nThe application will be "
                  "closed.\r\nPlease write to " + m_settings.SupportAddress + " for support.",
                  ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Critical);
    // Must be set before Unload: Form_Unload reads it to skip the save, which would otherwise
    // write the incomplete text back to the file.
    m_configurationBroken = true;
    Unload();
}

// --- closing ----------------------------------------------------------------------------------

void Form1::OKButton_Click() {
    m_engine.Driver().DTR(kOff);
    SaveOrTell();
    // The editor is a separate form that may not have been made yet or may not be loaded, hence
    // both tests before it is closed along with this window.
    if (m_protocolEditor != nullptr && m_protocolEditor->Loaded()) m_protocolEditor->Unload();
    Unload();
}

void Form1::Form_Unload() {
    // The COM port stays open: the plug-in sets its lines again when the window returns.
    if (!m_configurationBroken) SaveOrTell();
}

void Form1::SaveOrTell() {
    // The window closes all the same; the person must know that the file kept its old text.
    try {
        m_engine.SaveConfig();
    } catch (const std::exception& e) {
        // Closing with OK saves twice; one message is enough.
        if (m_saveFailureShown) return;
        // Set before the message is shown and cleared only by the next Form_Load, so the second
        // save attempt, made from Form_Unload, stays quiet.
        m_saveFailureShown = true;
        Host().MsgBox("The configuration file " + m_engine.ConfigPath().string() +
                          " could not be saved: " + e.what(),
                      ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Exclamation);
    }
}

// --- receiver kind ----------------------------------------------------------------------------

void Form1::IRMouseMenu_Click() {
    ShowReceiverKind(true);
    const std::int32_t type = m_engine.Settings.InterfaceType;
    // The receiver kind is held as an offset on the interface number. The comparison keeps a
    // second click from adding it twice: a type of 1 becomes 1 plus the flag, and then stays
    // there.
    if (type < engine::kIRMouseReceiverFlag) m_engine.SetInterfaceType(type + engine::kIRMouseReceiverFlag);
}

void Form1::StdDcdMenu_Click() {
    ShowReceiverKind(false);
    const std::int32_t type = m_engine.Settings.InterfaceType;
    // The reverse of IRMouseMenu_Click: the offset is taken off only if present, so the number
    // cannot drop below zero here and the transmitter part is kept.
    if (type >= engine::kIRMouseReceiverFlag) m_engine.SetInterfaceType(type - engine::kIRMouseReceiverFlag);
}

// --- transmitter, IrDA, beeps -----------------------------------------------------------------

void Form1::TxDCheckBox_Click() {
    // Splitting, changing one part and joining again leaves the receiver kind in the stored number
    // untouched.
    engine::InterfaceParts parts = engine::SplitInterfaceType(m_engine.Settings.InterfaceType);
    if (IsChecked(TxDCheckBox)) {
        parts.TransmitterLine = 1;
        // The two boxes exclude each other: while one is ticked, its handler keeps the other
        // disabled.
        IrDACheckBox.SetEnabled(false);
        m_engine.Driver().SetMode(driver::kModeInfrared);
    } else {
        parts.TransmitterLine = 0;
        IrDACheckBox.SetEnabled(true);
    }
    m_engine.SetInterfaceType(engine::JoinInterfaceType(parts));
}

void Form1::IrDACheckBox_Click() {
    if (IsChecked(IrDACheckBox)) {
        TxDCheckBox.SetEnabled(false);
        Host().MsgBox("Not yet implemented", ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Exclamation);
        SetChecked(IrDACheckBox, false);
    } else {
        TxDCheckBox.SetEnabled(true);
    }
}

void Form1::BeepCheckbox_Click() {
    m_engine.SetBeepOn(IsChecked(BeepCheckbox));
    m_engine.SaveConfig();
}

// --- Zonbo interface --------------------------------------------------------------------------

void Form1::ZonboCheckbox_Click() {
    if (IsChecked(ZonboCheckbox)) {
        ZonboAnswer.SetVisible(true);
        ZoneNr.SetVisible(true);
        Zone.SetVisible(true);
        // A zone is already chosen, as when the box is ticked for a stored setting. Going on would
        // replace a stored zone 3 with zone 1.
        if (m_engine.Settings.ZonboEnabled != 0) return;
        // Zone_Click ignores selections while this is 0, so it is raised before the list index
        // changes.
        m_engine.Settings.ZonboEnabled = 1;
        Zone.SetListIndex(0);
        m_engine.SetZonboEnabled(1);
        SetChecked(TxDCheckBox, false);
        TxDCheckBox.SetEnabled(false);
        m_engine.Driver().SetMode(driver::kModeZonbo);
    } else {
        ZonboAnswer.SetVisible(false);
        ZoneNr.SetVisible(false);
        m_engine.SetZonboEnabled(0);
        Zone.SetVisible(false);
        TxDCheckBox.SetEnabled(true);
    }
}

void Form1::Zone_Click() {
    // An index of -1 means no selection; without this test it would be stored as 0, which switches
    // the interface off.
    if (m_engine.Settings.ZonboEnabled <= 0 || Zone.ListIndex() < 0) return;
    m_engine.SetZonboEnabled(static_cast<std::int16_t>(Zone.ListIndex() + 1));
}

// --- compact mode -----------------------------------------------------------------------------

void Form1::MinButton_Click() {
    // Flipped first, so the branches below and the button's caption all work from the new state.
    m_windowFullSize = !m_windowFullSize;
    if (m_windowFullSize) {
        SetHeight(kFullHeight);
        SetWidth(kFullWidth);
        SetCaption("Orvel's Zent v" + m_settings.VersionText);
    } else {
        SetHeight(kCompactHeight);
        SetWidth(kCompactWidth);
        SetCaption("Sendzent v" + m_settings.VersionText);
    }
    MinButton.SetCaption(SizeButtonCaption(m_windowFullSize));
}

void Form1::Beep(std::int32_t frequencyHz, std::int32_t durationMs) {
    m_engine.Driver().SpeakBeep(frequencyHz, durationMs);
}

}  // namespace zent::manager
