// The output plug-in's control, ProgID "OutputZent.Zent": the host's IHalvaneOutputPlugin
// and the status panel it embeds. It owns everything of the plug-in: the engine, the Data
// object, the event collection, the dialogs and the panel. Nothing throws to the host.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "zent/engine/ZentMod.h"
#include "zent/events/colclsZentEvents.h"
#include "zent/events/modData.h"
#include "zent/host/EventSinks.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/host/PluginEntry.h"
#include "zent/output/CommandCalls.h"
#include "zent/output/ZentPanel.h"
#include "zent/output/frmConfigure.h"
#include "zent/plugin/AboutBox.h"
#include "zent/plugin/CollectionErrors.h"
#include "zent/plugin/ConfigReload.h"
#include "zent/plugin/HostErrorPath.h"
#include "zent/plugin/PortWatch.h"

namespace zent::output {

// ZentCreateControl hands this name to CanCreateControl together with the requested progId, and
// returns null when that check refuses.
inline constexpr const char* kProgId = "OutputZent.Zent";
inline constexpr const char* kIconFile = "outzent.ico";
inline constexpr const char* kPanelImageFile = "outzent-panel.png";
inline constexpr plugin::PluginVersion kVersion{1, 3, 42};

class Zent : public host::PluginControl, public host::IHalvaneOutputPlugin {
public:
    // folder holds tovrel.cfg, outputZent.mdb and outzent.ico. The panel starts up here.
    Zent(const host::PluginPlatform& platform, std::filesystem::path folder,
         host::IOutputEventSink& events, host::Clock clock = host::LocalNow);
    // ZentDestroyControl deletes through a PluginControl pointer, so the destructor has to stay
    // virtual for the members below to be released.
    ~Zent() override;

    host::IHalvaneOutputPlugin* Output() override { return this; }
    ui::UserControl& Panel() override { return *m_panel; }
    host::ICommandCalls* Commands() override { return &m_commands; }
    void ReadConfigurationAgain() override { plugin::ReadConfigurationAgain(m_engine); }
    ZentPanel& StatusPanel() { return *m_panel; }
    engine::ZentMod& Engine() { return m_engine; }

    /* 1 */ std::string OutputIconFileName() override;
    /* 2 */ std::int32_t OutputFireOutputActions(host::HalvaneEvent& ObjEvent) override;
    /* 3 */ std::int32_t OutputGetPluginMenuItems(host::TextArray& mnuItems) override;
    /* 4 */ std::int32_t OutputCallMenuItem(std::int16_t Index) override;
    /* 5 */ std::int32_t OutputDeleteEvent(host::HalvaneEvent& ObjEvent) override;
    /* 6 */ std::int32_t OutputModifyEvent(host::HalvaneEvent& ObjEvent) override;
    /* 7 */ std::int32_t OutputAddEvent(host::HalvaneEvent& ObjEvent) override;
    /* 8 */ std::int32_t OutputTerminate() override;
    /* 9 */ void OutputDisplayAboutBox() override;
    /* 10 */ std::int32_t OutputConfigure() override;
    /* 11 */ std::int32_t OutputInitialise(std::shared_ptr<host::HalvaneHost> Halvane) override;
    /* 12 */ std::shared_ptr<host::HalvaneError> OutputErrorDetails() override;
    /* 13 */ std::int32_t OutputQueryDeviceStatus(host::DeviceRecord& DevStruct) override;
    /* 14 */ std::int32_t OutputQueryAllDeviceStati(host::TextArray& Stati) override;
    /* 15 */ std::int32_t OutputSetDeviceStatus(host::DeviceRecord& DevStruct) override;
    /* 16 */ std::int32_t OutputGetDevices(std::vector<host::DeviceRecord>& Devices) override;
    /* 17 */ std::int32_t OutputHouseKeepingGetEventIDs(host::TextArray& EventIDs) override;
    /* 18 */ std::int32_t OutputGetPluginVersion(std::string& szVersion) override;
    /* 19 */ std::int32_t OutputGetHTMLPage(std::string& szHTML, const host::WebRequest& Request,
                                            std::int32_t browserType, std::int32_t width,
                                            std::int32_t height) override;
    /* 20 */ std::int32_t OutputPostHTMLPage(std::string& szHTML, const host::WebRequest& Request,
                                             std::int32_t browserType, std::int32_t width,
                                             std::int32_t height) override;

private:
    // Runs a member's body; a failure is reported as procedure's and gives failed.
    template <class T, class Body>
    T Reporting(const char* procedure, T failed, Body&& body);
    // Runs a member's body that has no failure path of its own; whatever it throws gives
    // failed.
    template <class T, class Body>
    T Quietly(T failed, Body&& body);

    std::int32_t ShowConfigureDialog(const char* procedure);
    plugin::AboutBoxLines AboutLines(const std::string& detailsAddress) const;
    // Data goes from the record to the host's event: the record is read only and ObjEvent is the
    // one changed.
    void WriteBack(const events::clsZentEvent& record, host::HalvaneEvent& ObjEvent) const;

    std::filesystem::path m_folder;
    std::string m_hostAddress;
    ui::UiHost& m_ui;
    // Held by reference, as m_ui is, so the sink has to outlive the control.
    host::IOutputEventSink& m_events;
    // The source of the time; host::LocalNow unless the constructor is given another clock.
    host::Clock m_clock;
    plugin::PortWatch m_port;
    // Members are built in the order they are declared and destroyed in reverse. The engine stands
    // before the dialog, the panel and m_commands because they keep references to it; moving it
    // below them would leave those references dangling during destruction.
    engine::ZentMod m_engine;
    events::modData m_data;
    plugin::HostErrorPath m_errors;
    // Built from m_errors by its initializer, so it must stay declared after it.
    plugin::CollectionErrorForwarder m_collectionErrors{m_errors};
    events::colclsZentEvents m_EventCollection;
    // Shared ownership: the host object handed to OutputInitialise stays alive for as long as a
    // copy is kept here.
    std::shared_ptr<host::HalvaneHost> m_host;
    std::unique_ptr<frmConfigure> m_configure;
    // The panel's parts refer to the engine, the port watch, the dialog and the event collection.
    // Declared after all four, it is destroyed before them.
    std::unique_ptr<ZentPanel> m_panel;
    CommandCalls m_commands{m_engine};
};

}  // namespace zent::output
