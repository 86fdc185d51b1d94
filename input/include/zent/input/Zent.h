// The input plug-in's control, Zent of InputZent: the host's IHalvaneInputPLugin, the status
// panel and its start-up, the receive monitor on the panel's timer, the web event table page,
// and the remote manager opened from the configuration members.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zent/engine/ZentMod.h"
#include "zent/events/colclsZentEvents.h"
#include "zent/events/modData.h"
#include "zent/host/ErrorTime.h"
#include "zent/host/EventSinks.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/PluginEntry.h"
#include "zent/input/CommandReport.h"
#include "zent/input/InputPanel.h"
#include "zent/input/KeyLearning.h"
#include "zent/input/ReceiveMonitor.h"
#include "zent/manager/RemoteManager.h"
#include "zent/plugin/AboutBox.h"
#include "zent/plugin/CollectionErrors.h"
#include "zent/plugin/ConfigReload.h"
#include "zent/plugin/HostErrorPath.h"

namespace zent::input {

inline constexpr const char* kProgId = "InputZent.Zent";
inline constexpr plugin::PluginVersion kVersion{1, 3, 34};
inline constexpr const char* kIconFile = "inzent.ico";
inline constexpr const char* kPanelPictureFile = "inzent-panel.png";
inline constexpr const char* kConfigureMenuItem = "Configure Infrared Interface";
// Start-up tries to open the port this often, 0.2 s apart.
inline constexpr std::int16_t kPortOpenTries = 5;

// What a control is made with. The folder is the one that holds the library (its
// tovrel.cfg, database, icon and panel picture).
struct ZentSetup {
    driver::Kavrin& Driver;
    ui::UiHost& Ui;
    std::filesystem::path Folder;
    std::string HostAddress;
    host::IInputEventSink& Events;
    manager::RemoteManagerFactory MakeManager;
    host::Clock Clock = host::LocalNow;
    // Where every decoded command is reported besides the mapped events; may stay empty.
    host::IReceivedCommandSink* Received = nullptr;
};

class Zent : public host::PluginControl, public host::IHalvaneInputPLugin {
public:
    // The start-up: the configuration read, the port opened, the panel's labels and table
    // columns set. Monitoring is off.
    explicit Zent(ZentSetup setup);
    ~Zent() override;
    Zent(const Zent&) = delete;
    Zent& operator=(const Zent&) = delete;

    // --- the doorway ---
    host::IHalvaneInputPLugin* Input() override { return this; }
    ui::UserControl& Panel() override { return *m_panel; }
    host::ILearnCalls* Learning() override { return &m_learning; }
    void ReadConfigurationAgain() override { plugin::ReadConfigurationAgain(m_engine); }
    const host::ReceiveCounters* Counters() const override { return &m_monitor.Counters(); }

    // --- IHalvaneInputPLugin, in slot order ---
    std::string InputIconFileName() override;
    host::Variant InputDisplayAboutBox() override;
    std::int32_t InputGetPluginMenuItems(host::TextArray& mnuItems) override;
    host::Variant InputCallMenuItem(std::int16_t index) override;
    std::int32_t InputQueryDeviceStatus(host::DeviceRecord& DevStruct) override;
    std::int32_t InputSetDeviceStatus(host::DeviceRecord& DevStruct) override;
    std::int32_t InputQueryAllDeviceStati(host::TextArray& Stati) override;
    std::int32_t InputGetDevices(std::vector<host::DeviceRecord>& Devices) override;
    std::int32_t InputConfigurePlugin() override;
    std::int32_t InputInitialise(std::shared_ptr<host::HalvaneHost> Halvane) override;
    std::int32_t InputStartMonitoring() override;
    std::int32_t InputStopMonitoring() override;
    std::int32_t InputTerminate() override;
    std::int32_t InputAddEvent(host::HalvaneEvent& objInputEvent) override;
    std::int32_t InputDeleteEvent(host::HalvaneEvent& objInputEvent) override;
    bool InputMonitoring() override { return m_monitoring; }
    std::int32_t InputModifyEvent(host::HalvaneEvent& objInputEvent) override;
    std::shared_ptr<host::HalvaneError> InputErrorDetails() override;
    std::int32_t InputHouseKeepingGetEventIDs(host::TextArray& EventIDs) override;
    std::int32_t InputGetPluginVersion(std::string& szVersion) override;
    std::int32_t InputGetHTMLPage(std::string& szHTML, const host::WebRequest& Request,
                                  std::int32_t Btype, std::int32_t lwidth,
                                  std::int32_t lheight) override;
    std::int32_t InputPostHTMLPage(std::string& szHTML, const host::WebRequest& Request,
                                   std::int32_t Btype, std::int32_t lwidth,
                                   std::int32_t lheight) override;

    // What the forms and tests reach.
    engine::ZentMod& Engine() { return m_engine; }
    InputPanel& StatusPanel() { return *m_panel; }
    events::colclsZentEvents& EventCollection() { return m_EventCollection; }

private:
    // --- start-up and the panel (InputPanelLabels.cpp) ---
    void StartUp();
    void RefreshStatusLabels();
    void ShowComPort();
    void ShowInterface();
    void ShowZonbo();
    void EnableMenu_Click();
    void DisableMenu_Click();
    void HelpMenu_Click();

    // --- the monitor and the configuration window ---
    void Timer1_Timer();
    void ShowRemoteManager();
    void SetMonitorLinesAfterConfiguring();
    void ResumeMonitorAfterLearning();
    plugin::AboutBoxLines AboutLines() const;

    // Shows the event editor and saves what the person typed; 1 saved, 0 failed, 2 cancelled.
    std::int32_t AddEvent(host::HalvaneEvent& objInputEvent);
    std::int32_t ModifyEvent(host::HalvaneEvent& objInputEvent);

    ui::UiHost& m_ui;
    std::filesystem::path m_folder;
    std::string m_hostAddress;
    host::IInputEventSink& m_events;
    manager::RemoteManagerFactory m_makeManager;
    host::Clock m_clock;

    engine::ZentMod m_engine;
    std::unique_ptr<InputPanel> m_panel;
    plugin::HostErrorPath m_errors;
    plugin::CollectionErrorForwarder m_collectionEvents;
    events::modData m_data;
    events::colclsZentEvents m_EventCollection;
    CommandReport m_commandReport;
    ReceiveMonitor m_monitor;
    KeyLearning m_learning;
    std::unique_ptr<manager::RemoteManager> m_manager;
    bool m_managerOpen = false;  // the remote manager's window is shown

    std::shared_ptr<host::HalvaneHost> m_host;
    bool m_monitoring = false;
    bool m_portOpen = false;  // what the last attempt to open the port found
};

}  // namespace zent::input
