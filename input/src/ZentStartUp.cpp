// The control's start-up and the panel's labels.
#include <array>

#include "zent/driver/Kavrin.h"
#include "zent/engine/ZentError.h"
#include "zent/events/Data.h"
#include "zent/input/Zent.h"
#include "zent/plugin/EventRows.h"
#include "zent/plugin/PluginFiles.h"
#include "zent/plugin/PortStatus.h"

namespace zent::input {
namespace {

// StartUp goes on to the port only when ReadGeneralSettings returns exactly this number: with 5,
// it neither opens the port nor fills the port, interface and Zonbo labels.
constexpr std::int16_t kGeneralKeyCount = 6;

constexpr std::array<plugin::EventColumn, 6> kColumns{{
    {"Event Name", 2000},
    {"Event Description", 2500},
    {"Infrared Command", 2500},
    {"Activated", 1000},
    {"Zone", 600},
    {"EventID", 1000},
}};

const char* YesNo(bool yes) { return yes ? "YES" : "NO"; }

// Monitoring on a port that is not open hears nothing: the panel says that it waits for it.
const char* MonitorState(bool monitoring, bool portOpen) {
    // Monitoring with a closed port gives "WAITING FOR PORT"; with monitoring off the answer is
    // "NO", whatever the port's state.
    if (monitoring && !portOpen) return "WAITING FOR PORT";
    return YesNo(monitoring);
}

}  // namespace

void Zent::StartUp() {
    m_data.objData = std::make_unique<events::Data>(m_folder, events::kInputDatabaseFile, m_clock);
    m_engine.Settings.BeepOn = true;
    try {
        m_engine.LoadConfig();
    } catch (const engine::ZentError&) {
        // A missing or unreadable file leaves the text empty: the settings are not read.
    }
    if (m_engine.ReadGeneralSettings() == kGeneralKeyCount) {
        ShowComPort();
        // The outcome is kept because later refreshes show m_portOpen and do not try the port
        // again.
        m_portOpen = m_engine.OpenComWithRetries(kPortOpenTries);
        m_engine.SetIdleLines();
        plugin::ShowPortStatus(m_panel->CtlPortStatus, m_portOpen);
        ShowInterface();
        ShowZonbo();
        if (m_engine.Settings.ZonboEnabled != 0) m_engine.Driver().SetMode(driver::kModeZonbo);
    }
    // From here on the steps run whether or not the settings were read, so the table has its
    // columns before InputInitialise passes it to the collection.
    m_panel->RcvActivated.SetCaption(YesNo(false));
    plugin::SetEventColumns(m_panel->ListView1, kColumns);
    m_panel->Picture.SetPicture(plugin::FileInFolder(m_folder, kPanelPictureFile));
}

// Does more than set captions: it also puts the port's lines in their idle state and, through
// ShowInterface, updates the engine's ReceiverKind. InputStartMonitoring and InputConfigurePlugin
// therefore set the receiver's lines after calling it.
void Zent::RefreshStatusLabels() {
    ShowComPort();
    plugin::ShowPortStatus(m_panel->CtlPortStatus, m_portOpen);
    m_engine.SetIdleLines();
    m_panel->RcvActivated.SetCaption(MonitorState(m_monitoring, m_portOpen));
    ShowZonbo();
    ShowInterface();
}

void Zent::ShowComPort() {
    m_panel->CtlComPort.SetCaption("COM " + std::to_string(m_engine.Settings.ComPort));
}

void Zent::ShowInterface() {
    const engine::InterfaceParts parts = engine::SplitInterfaceType(m_engine.Settings.InterfaceType);
    // SetMonitorLinesAfterConfiguring chooses the lines by this value, so it must be refreshed
    // first when the interface type has changed.
    m_engine.ReceiverKind = parts.IRMouseReceiver ? engine::kIRMouseReceiver
                                                  : engine::kStandardReceiver;
    const char* receiver = parts.IRMouseReceiver ? "IRMouse / " : "DCDStandard / ";
    if (parts.TransmitterLine == 0) m_panel->InterfaceType.SetCaption(std::string(receiver) + "DTR");
    if (parts.TransmitterLine == 1) m_panel->InterfaceType.SetCaption(std::string(receiver) + "TxD");
}

void Zent::ShowZonbo() {
    m_panel->ZonboAvailable.SetCaption(YesNo(m_engine.Settings.ZonboEnabled != 0));
}

void Zent::EnableMenu_Click() {
    plugin::SetSelectedEventEnabled(m_panel->ListView1, m_EventCollection, true);
}

void Zent::DisableMenu_Click() {
    plugin::SetSelectedEventEnabled(m_panel->ListView1, m_EventCollection, false);
}

// Shares the host's own About entry, so a failure to show the box stays inside Quietly.
void Zent::HelpMenu_Click() { InputDisplayAboutBox(); }

}  // namespace zent::input
