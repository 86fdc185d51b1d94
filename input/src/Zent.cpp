#include "zent/input/Zent.h"

#include "zent/driver/Kavrin.h"
#include "zent/input/EventTablePage.h"
#include "zent/plugin/AboutSettings.h"
#include "zent/plugin/EventRows.h"
#include "zent/plugin/PluginFiles.h"

namespace zent::input {
namespace {

// Runs a member's steps for the host: whatever fails inside stays inside.
template <class Action>
void Quietly(Action&& action) noexcept {
    // Catches everything, not just std::exception: an exception that left this noexcept function
    // would end the process. The steps after the one that failed are skipped.
    try {
        action();
    } catch (...) {
    }
}

}  // namespace

Zent::Zent(ZentSetup setup)
    : m_ui(setup.Ui),
      m_folder(std::move(setup.Folder)),
      m_hostAddress(std::move(setup.HostAddress)),
      m_events(setup.Events),
      m_makeManager(std::move(setup.MakeManager)),
      m_clock(std::move(setup.Clock)),
      m_engine(m_folder, setup.Driver),
      m_panel(ui::Make<InputPanel>(m_ui)),
      m_errors(kProgId,
               [this](host::HalvaneError& objErr, bool& blnStopping) {
                   m_events.TriggerInputErrorCondition(objErr, blnStopping);
               },
               m_clock),
      m_collectionEvents(m_errors, &m_events),
      m_EventCollection(m_data, m_collectionEvents, events::Deliverable::InputZent, m_clock),
      m_commandReport(setup.Received),
      m_monitor(m_engine, m_panel->ListView1,
                [this](host::HalvaneEvent& event) { m_events.TriggerInputEvent(event); }),
      m_learning(m_engine, m_panel->LearnTimer, [this] { m_panel->Timer1.SetEnabled(false); },
                 [this] { ResumeMonitorAfterLearning(); }, [this] { return m_managerOpen; }) {

    m_monitor.SetReport([this](const std::string& bits, std::int16_t family,
                               const ReceivedCommand* found, const host::CaptureSpan& heard) {
        return m_commandReport.Decoded(bits, family, found, heard);
    });
    m_panel->Timer1.OnTimer = [this] { Timer1_Timer(); };
    m_panel->EnableMenu.OnClick = [this] { EnableMenu_Click(); };
    m_panel->DisableMenu.OnClick = [this] { DisableMenu_Click(); };
    m_panel->HelpMenu.OnClick = [this] { HelpMenu_Click(); };
    StartUp();
}

Zent::~Zent() {
    // No tick may run into a control that is going.
    Quietly([this] {
        m_panel->Timer1.SetEnabled(false);
        m_panel->LearnTimer.SetEnabled(false);
    });
}

std::string Zent::InputIconFileName() { return plugin::FileInFolder(m_folder, kIconFile); }

plugin::AboutBoxLines Zent::AboutLines() const {
    return {"Zent Input Plugin", kVersion, m_hostAddress,
            plugin::AboutPageAddress(m_hostAddress, kProgId)};
}

host::Variant Zent::InputDisplayAboutBox() {
    Quietly([this] { plugin::ShowAboutBox(m_ui, AboutLines()); });
    return {};
}

std::int32_t Zent::InputGetPluginMenuItems(host::TextArray& mnuItems) {
    mnuItems = {kConfigureMenuItem};
    return 1;
}

std::int32_t Zent::InputQueryDeviceStatus(host::DeviceRecord&) { return 1; }
std::int32_t Zent::InputSetDeviceStatus(host::DeviceRecord&) { return 1; }

std::int32_t Zent::InputQueryAllDeviceStati(host::TextArray& Stati) {
    Stati = {"", ""};
    return 1;
}

std::int32_t Zent::InputGetDevices(std::vector<host::DeviceRecord>&) { return 3; }

// The host is kept and the last error blanked before the table is loaded, so both hold even when
// the result is 0.
std::int32_t Zent::InputInitialise(std::shared_ptr<host::HalvaneHost> Halvane) {
    m_host = std::move(Halvane);
    m_errors.Blank();
    try {
        return m_EventCollection.Initialise(m_panel->ListView1) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::int32_t Zent::InputStartMonitoring() {
    // Set before the labels are refreshed, which show it, and outside Quietly, so the request
    // stands if a step fails. ResumeMonitorAfterLearning later sets Timer1 from it.
    m_monitoring = true;
    Quietly([this] {
        RefreshStatusLabels();
        m_engine.Driver().RTS(driver::kOn);
        // A learn in progress has the receiver; the monitor starts when it ends.
        m_panel->Timer1.SetEnabled(!m_learning.Listening());
    });
    return 1;
}

std::int32_t Zent::InputStopMonitoring() {
    m_monitoring = false;
    Quietly([this] {
        m_panel->Timer1.SetEnabled(false);
        RefreshStatusLabels();
    });
    return 1;
}

std::int32_t Zent::InputTerminate() {
    m_host.reset();
    m_errors.Release();
    Quietly([this] { m_engine.Driver().CloseCom(); });
    // Outside Quietly, so it is cleared even if closing the port throws.
    m_portOpen = false;  // released: a later refresh must not call it available
    return 1;
}

std::shared_ptr<host::HalvaneError> Zent::InputErrorDetails() { return m_errors.LastError(); }

std::int32_t Zent::InputHouseKeepingGetEventIDs(host::TextArray& EventIDs) {
    Quietly([&] { EventIDs = plugin::EventIDsOfTable(m_panel->ListView1); });
    return 1;
}

std::int32_t Zent::InputGetPluginVersion(std::string& szVersion) {
    szVersion = plugin::VersionText(kVersion);
    return 1;
}

std::int32_t Zent::InputGetHTMLPage(std::string& szHTML, const host::WebRequest&, std::int32_t,
                                    std::int32_t, std::int32_t) {
    // The request and the three numbers are ignored. After a failure szHTML keeps what the host
    // passed in.
    Quietly([&] { szHTML = EventTablePage(m_panel->ListView1, PageRequest::Get); });
    return 1;
}

std::int32_t Zent::InputPostHTMLPage(std::string& szHTML, const host::WebRequest&, std::int32_t,
                                     std::int32_t, std::int32_t) {
    Quietly([&] { szHTML = EventTablePage(m_panel->ListView1, PageRequest::Post); });
    return 1;
}

}  // namespace zent::input
