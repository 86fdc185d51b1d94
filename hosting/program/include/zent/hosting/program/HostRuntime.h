// Everything the host runs, whichever front end shows it: the driver, the event log, the
// event bus, the host actions, the plug-ins and the web server. Made and used on the UI thread.
//
//   HostRuntime runtime(options);             // driver, log, actions table
//   <front end makes its UiHost and UiThread>
//   runtime.Start(ui, uiThread);              // web server bound, plug-ins loaded
//   <the UI thread's loop runs until asked to stop; runtime.Reload(read) when asked to>
//   runtime.Stop();                           // web server stopped, plug-ins ended
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zent/hosting/plugins/ConfigFileWatch.h"
#include "zent/hosting/runtime/DataFolderLock.h"
#include "zent/hosting/options/DriverChoice.h"
#include "zent/hosting/plugins/EditorAnswers.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/bus/EventLog.h"
#include "zent/hosting/plugins/HostActions.h"
#include "zent/hosting/options/HostOptions.h"
#include "zent/hosting/options/SettingsReload.h"
#include "zent/hosting/plugins/HostOutlet.h"

namespace zent::ui { class UiHost; }

namespace zent::hosting {

class CommandService;
class HostCommandService;
class PluginHost;
class UiThread;
class WebServer;

class HostRuntime {
public:
    // Throws std::invalid_argument (driver choice, port map, token file) with the person's
    // message, std::runtime_error when another host holds the data folder.
    explicit HostRuntime(const HostOptions& options);
    ~HostRuntime();

    EventLog& Log() { return m_log; }
    // Everything the host sees or does, for the outlets to subscribe to.
    EventBus& Bus() { return m_bus; }
    EditorAnswers& Answers() { return m_answers; }
    HostActionTable& Actions() { return m_actions; }
    sim::SimKavrin* Sim() { return m_driver.Sim; }

    // An outlet to make once the host has started (the lircd socket, ...); before Start. An
    // empty maker is left out.
    void AddOutlet(OutletMaker maker);

    // Binds the web server, loads the plug-ins and makes the outlets. Throws std::runtime_error
    // when the server cannot listen (nothing is loaded then).
    void Start(ui::UiHost& ui, UiThread& uiThread);
    // Refuses new web requests, stops the server and the outlets, ends the plug-ins. Idempotent.
    void Stop();
    // Reads the host's files again, on the UI thread: host.conf through read (what can change
    // while the host runs is applied, the rest noted as kept; a file that is not right is
    // noted and every setting stays), and tovrel.cfg with its stored commands in both
    // plug-ins; then every outlet hears of a configuration change (the lircd clients' SIGHUP,
    // MQTT's discovery). Nothing is thrown; nothing is done before Start or after Stop. An
    // empty read leaves the settings as they are.
    void Reload(const OptionsReader& read);

    PluginHost& Plugins();
    // The stored commands, sends and held keys for the outlets; throws before Start.
    CommandService& Commands();
    // "http://127.0.0.1:8080"; empty before Start.
    std::string Address() const;
    // The pages a person opens, one a line, for the console.
    std::vector<std::string> PageAddresses() const;

private:
    void ReportHardwareProblem();
    void WatchConfigFile();
    void LookAtConfigFile();
    void StartOutlets();
    void ReadSettingsAgain(const OptionsReader& read);
    void ApplyLiveSettings();

    HostOptions m_options;
    DataFolderLock m_folderLock;
    std::optional<std::string> m_token;
    ChosenDriver m_driver;
    EventBus m_bus;  // before the log, which follows it
    EventLog m_log;
    EditorAnswers m_answers;
    HostActionTable m_actions;
    ConfigFileWatch m_configWatch;
    ui::UiHost* m_ui = nullptr;
    std::optional<int> m_configWatchTimer;
    UiThread* m_uiThread = nullptr;
    std::unique_ptr<PluginHost> m_plugins;
    std::unique_ptr<HostCommandService> m_commands;
    std::unique_ptr<WebServer> m_server;
    std::vector<OutletMaker> m_outletMakers;
    std::vector<std::unique_ptr<HostOutlet>> m_outlets;
    bool m_stopped = false;
};

}  // namespace zent::hosting
