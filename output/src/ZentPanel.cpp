/*
 * Runs the status panel: labels for the port, beep, Zonbo and transmitter settings, the event
 * table's columns and the right-click actions. StartUp loads the configuration and lets the number
 * of [General] keys read decide which settings are applied to driver, dialog and labels.
 * RefreshStatusLabels later redraws the labels from the engine's settings without reopening the
 * port. Menu actions act on the selected row, with failures swallowed by Quietly.
 */
#include "zent/output/ZentPanel.h"

#include "zent/engine/EngineTypes.h"
#include "zent/engine/ZentMod.h"
#include "zent/output/frmConfigure.h"
#include "zent/plugin/EventRows.h"
#include "zent/plugin/PortStatus.h"

namespace zent::output {
namespace {

// The order fixes the sub-item numbers used elsewhere: the row's text is the first column, so
// Infrared Command is sub-item 2, Zone 4 and EventID 5.
constexpr plugin::EventColumn kColumns[] = {
    {"Event Name", 2000}, {"Event Description", 2500}, {"Infrared Command", 2500},
    {"Enabled", 1000},    {"Zone", 800},               {"EventID", 1000},
};

// ReadGeneralSettings reads the [General] keys in this order and returns how many it read.
constexpr std::int16_t kComPortRead = 1;
constexpr std::int16_t kBeepOnRead = 5;
constexpr std::int16_t kAllKeysRead = 6;

// These values are also the indexes of the dialog's two options, so a line number can be passed
// straight to IntType.
constexpr std::int32_t kDtrLine = 0;
constexpr std::int32_t kTxdLine = 1;

const char* YesNo(bool yes) { return yes ? "YES" : "NO"; }

std::int32_t TransmitterLine(const engine::GeneralSettings& settings) {
    return engine::SplitInterfaceType(settings.InterfaceType).TransmitterLine;
}

}  // namespace

ZentPanel::ZentPanel(ui::UiHost& host, PanelParts parts)
    : EventPanel(host, "Picture2"), m_parts(std::move(parts)) {
    TrigManMenu.OnClick = [this] { Quietly([this] { TrigManMenu_Click(); }); };
    EnableMenu.OnClick = [this] { Quietly([this] { EnableMenu_Click(); }); };
    DisableMenu.OnClick = [this] { Quietly([this] { DisableMenu_Click(); }); };
    HelpMenu.OnClick = [this] { Quietly([this] { HelpMenu_Click(); }); };
}

// Catches only std::exception; anything else thrown passes through to the caller.
template <class Action>
void ZentPanel::Quietly(Action&& action) {
    try {
        action();
    } catch (const std::exception&) {
        // The menu actions tell nobody; a failed save has reached the host already.
    }
}

// --- start-up -------------------------------------------------------------------------------

void ZentPanel::StartUp() {
    engine::ZentMod& engine = m_parts.Engine;
    // Set before reading, so a configuration without a usable BEEPON= leaves the beep on.
    engine.Settings.BeepOn = true;
    try {
        engine.LoadConfig();
    } catch (const std::exception&) {
        // A missing file leaves the configuration empty; the reading below finds nothing.
    }
    // The count shows how far reading got. With 5, the port is opened and the beep shown, but the
    // Zonbo and transmitter steps are skipped.
    const std::int16_t read = engine.ReadGeneralSettings();
    // Each step goes on whatever the one before it met.
    if (read >= kComPortRead) Quietly([this] { OpenPort(); });
    if (read >= kBeepOnRead) Quietly([this] { ShowBeepRead(); });
    if (read >= kAllKeysRead) {
        Quietly([this] { ShowZonboRead(); });
        Quietly([this] { ShowTransmitterRead(); });
    }
    plugin::SetEventColumns(ListView1, kColumns);
}

void ZentPanel::OpenPort() {
    ShowComPort();
    const bool opened = m_parts.Engine.OpenComWithRetries(kPortTries);
    // Runs whether or not the port opened; the status label then shows the outcome of the tries.
    m_parts.Engine.SetIdleLines();
    plugin::ShowPortStatus(CtlPortStatus, opened);
}

// A BEEPON= other than 0 or 1 keeps the setting and the label: read again from "off" to
// tell a 1 from such a value.
bool ZentPanel::BeepValueWasOne() const {
    engine::ZentMod& engine = m_parts.Engine;
    // The second reading overwrites the live settings, so the whole set is kept and put back. With
    // BEEPON=7 the flag stays off and the answer is false; with 1 it turns on and the answer is
    // true.
    const engine::GeneralSettings kept = engine.Settings;
    engine.Settings.BeepOn = false;
    engine.ReadGeneralSettings();
    const bool wasOne = engine.Settings.BeepOn;
    engine.Settings = kept;
    return wasOne;
}

// A value other than 0 or 1 leaves the label's text as it was, though the beep itself is on.
void ZentPanel::ShowBeepRead() {
    if (!m_parts.Engine.Settings.BeepOn) {
        ActiveBeep.SetCaption("NO");
    } else if (BeepValueWasOne()) {
        ActiveBeep.SetCaption("YES");
    }
}

void ZentPanel::ShowZonboRead() {
    ShowZonbo();
    if (m_parts.Engine.Settings.ZonboEnabled >= 1) {
        m_parts.Engine.Driver().SetMode(driver::kModeZonbo);
        // Clears the TxD option because Zonbo shares that line. ShowTransmitterRead runs
        // afterwards and may still choose an option from the stored type.
        m_parts.Configure.IntType(kTxdLine).SetValue(false);
    }
}

// Choosing the dialog's option loads the dialog, hidden, and runs the option's click.
void ZentPanel::ShowTransmitterRead() {
    const std::int32_t line = TransmitterLine(m_parts.Engine.Settings);
    // The click stores the interface type and saves the configuration, so start-up can write the
    // file. Other line numbers choose nothing.
    if (line == kDtrLine || line == kTxdLine) m_parts.Configure.IntType(line).SetValue(true);
    ShowInterface();
}

// --- labels ---------------------------------------------------------------------------------

void ZentPanel::RefreshStatusLabels() {
    ShowZonbo();
    ShowComPort();
    // Asks the port itself, since the dialog may have opened another one since start-up.
    plugin::ShowPortStatus(CtlPortStatus, m_parts.Port.PortOpen());
    ActiveBeep.SetCaption(YesNo(m_parts.Engine.Settings.BeepOn));
    ShowInterface();
}

void ZentPanel::ShowComPort() {
    CtlComPort.SetCaption("COM " + std::to_string(m_parts.Engine.Settings.ComPort));
}

void ZentPanel::ShowZonbo() {
    // Every value from 1 up counts as attached, so 3 shows YES while 0 and negative values show
    // NO.
    ZonboAvailable.SetCaption(YesNo(m_parts.Engine.Settings.ZonboEnabled >= 1));
}

void ZentPanel::ShowInterface() {
    switch (TransmitterLine(m_parts.Engine.Settings)) {
        case kDtrLine: CtlInterface.SetCaption("DTR Based"); break;
        case kTxdLine: CtlInterface.SetCaption("TxD Based"); break;
        default: break;  // other values leave the label
    }
}

// --- right-click menu -----------------------------------------------------------------------

void ZentPanel::TrigManMenu_Click() {
    ui::ListItem* row = ListView1.SelectedItem();
    // Without rows or a selection there is no command to send, and the click does nothing.
    if (ListView1.ItemCount() == 0 || row == nullptr) return;
    engine::ZentMod& engine = m_parts.Engine;
    engine.SplitCommandReference(row->SubItem(2));
    // A zone text that is no 16-bit integer throws before SendCommand; Quietly drops the error and
    // nothing is sent.
    engine.CurrentZone = plugin::ZoneOfText(row->SubItem(4));
    engine.SendCommand();
}

void ZentPanel::EnableMenu_Click() {
    plugin::SetSelectedEventEnabled(ListView1, m_parts.Events, true);
}

void ZentPanel::DisableMenu_Click() {
    plugin::SetSelectedEventEnabled(ListView1, m_parts.Events, false);
}

void ZentPanel::HelpMenu_Click() {
    // The callback may be empty, and then the entry does nothing.
    if (m_parts.ShowHelp) m_parts.ShowHelp();
}

}  // namespace zent::output
