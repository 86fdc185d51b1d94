#include "zent/hosting/program/HostRuntime.h"

#include <stdexcept>

#include "HoldLimitsOf.h"

#include "zent/driver/Kavrin.h"
#include "zent/host/PluginEntry.h"
#include "zent/linux/common/LinuxKavrin.h"
#include "zent/hosting/bus/BusEntries.h"
#include "zent/hosting/plugins/HostCommandService.h"
#include "zent/hosting/plugins/Install.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/hosting/runtime/UiThread.h"
#include "zent/hosting/routes/Routes.h"
#include "zent/hosting/web/WebServer.h"
#include "zent/ui/UiHost.h"

namespace zent::hosting {
namespace {

std::optional<std::string> TokenOf(const HostOptions& options) {
    if (!options.TokenFile) return std::nullopt;
    std::string problem;
    auto token = ReadTokenFile(*options.TokenFile, problem);
    if (!token) throw std::invalid_argument(problem);
    return token;
}

// The port map named on the command line, else the one in the plug-in folder if it is there.
std::optional<std::filesystem::path> PortMapOf(const HostOptions& options) {
    if (options.PortMapFile) return options.PortMapFile;
    const std::filesystem::path beside = options.PluginFolder / kPortMapFileName;
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) return beside;
    return std::nullopt;
}

}  // namespace

HostRuntime::HostRuntime(const HostOptions& options)
    : m_options(options),
      m_folderLock(options.PluginFolder),
      m_token(TokenOf(options)),
      m_driver(MakeDriver(options.Driver, PortMapOf(options))),
      m_bus(options.BusHistory),
      m_log(host::LocalNow, options.LogCapacity),
      m_actions(options.PluginFolder / kHostActionsFileName),
      m_configWatch(options.PluginFolder / kConfigFileName) {
    m_log.Follow(m_bus);
}

HostRuntime::~HostRuntime() {
    Stop();
    m_bus.Close();
}

CommandService& HostRuntime::Commands() {
    if (!m_commands) throw std::logic_error("the host has not started");
    return *m_commands;
}

PluginHost& HostRuntime::Plugins() {
    if (!m_plugins) throw std::logic_error("the host has not started");
    return *m_plugins;
}

void HostRuntime::Start(ui::UiHost& ui, UiThread& uiThread) {
    if (m_plugins) return;
    if (!m_folderLock.Problem().empty()) m_log.AddNote(m_folderLock.Problem());
    try {
        for (const std::string& problem : m_actions.Load())
            m_log.AddNote(m_actions.File().string() + ", " + problem + " (left out)",
                          LogPriority::Warning);
    } catch (const std::exception& e) {
        m_log.AddNote(std::string("host actions not read: ") + e.what(), LogPriority::Warning);
    }
    m_uiThread = &uiThread;
    m_ui = &ui;
    m_plugins = std::make_unique<PluginHost>(uiThread, m_bus, m_actions);
    m_commands = std::make_unique<HostCommandService>(
        *m_plugins, uiThread, ui, m_bus, HoldLimitsOf(m_options),
        std::chrono::milliseconds(m_options.UiTimeoutMs));
    WebServerOptions web;
    web.Listen = m_options.Listen;
    web.Token = m_token;
    web.UiTimeout = std::chrono::milliseconds(m_options.UiTimeoutMs);
    web.MostListeners = m_options.EventsListeners;
    web.ListenerQueue = m_options.EventsQueue;
    web.Heartbeat = std::chrono::milliseconds(m_options.EventsHeartbeatMs);
    web.IdleTimeout = std::chrono::seconds(m_options.IdleTimeoutSeconds);
    web.RequestDeadline = std::chrono::milliseconds(m_options.RequestDeadlineMs);
    const HostServices services{uiThread, *m_plugins, m_log, m_actions, m_answers, m_driver.Sim,
                                m_options.PluginFolder, m_commands.get(), &m_bus, &m_configWatch};
    m_server = std::make_unique<WebServer>(
        web, uiThread, &m_bus,
        [services, pageFolder = m_options.PluginFolder / kPageFolderName](web::Router& router) {
            AddRoutes(router, services, pageFolder);
        });
    // Bound first, so the plug-ins learn the address their about boxes show.
    try {
        m_server->Start();
    } catch (...) {
        m_server.reset();
        m_commands.reset();
        m_plugins.reset();
        throw;
    }
    m_log.AddNote("serving on " + m_server->BaseAddress());

    host::PluginPlatform platform;
    platform.Driver = m_driver.Driver.get();
    platform.Ui = &ui;
    platform.LibraryFolder = m_options.LibraryFolder.empty() ? m_options.PluginFolder
                                                             : m_options.LibraryFolder;
    platform.DataFolder = m_options.PluginFolder;
    platform.HostAddress = m_server->BaseAddress();
    m_plugins->Start(platform, m_options.Monitor);
    ReportHardwareProblem();
    WatchConfigFile();
    StartOutlets();
}

void HostRuntime::WatchConfigFile() {
    const auto look = [this] {
        LookAtConfigFile();
        // Every outlet hears of it, whoever wrote it (the lircd clients' SIGHUP, discovery).
        if (m_configWatch.TakeChange())
            m_bus.Publish(NoteEntry(BusKind::ConfigChanged, kConfigFileName + std::string(" changed")));
    };
    look();
    m_configWatchTimer = m_ui->StartTimer(ConfigFileWatch::kIntervalMs, look);
}

void HostRuntime::LookAtConfigFile() {
    if (auto note = m_configWatch.Check()) m_log.AddNote(*note);
}

void HostRuntime::AddOutlet(OutletMaker maker) {
    if (maker) m_outletMakers.push_back(std::move(maker));
}

void HostRuntime::StartOutlets() {
    // An outlet's notes come from its own threads: the log takes them on the UI thread, or at
    // once when that thread takes no more work (the host is stopping and waits for the outlet).
    UiThread* uiThread = m_uiThread;
    auto note = [this, uiThread](const std::string& text) {
        if (!uiThread->Post([this, text] { m_log.AddNote(text); })) m_log.AddNote(text);
    };
    for (const OutletMaker& make : m_outletMakers) {
        try {
            if (auto outlet = make(OutletPlace{m_bus, *m_commands, note}))
                m_outlets.push_back(std::move(outlet));
        } catch (const std::exception& e) {
            m_log.AddNote(std::string("an outlet did not start: ") + e.what(), LogPriority::Warning);
        }
    }
}

void HostRuntime::ReportHardwareProblem() {
    // A serial port is opened only when a plug-in starts: what went wrong is said at once.
    if (m_driver.Hardware == nullptr) return;
    const std::string problem = m_driver.Hardware->OpenProblem();
    if (!problem.empty())
        m_log.AddNote("driver " + m_options.Driver + ": " + problem, LogPriority::Warning);
}

void HostRuntime::Stop() {
    // Requests waiting for the UI thread are answered at once, so the server's threads end.
    if (m_ui != nullptr && m_configWatchTimer) m_ui->StopTimer(*m_configWatchTimer);
    m_configWatchTimer.reset();
    m_ui = nullptr;
    if (m_uiThread != nullptr) m_uiThread->Close();
    m_uiThread = nullptr;  // it need not outlive a stopped host
    if (m_server) {
        m_server->Stop();
        m_server.reset();
    }
    // The newest first; a call one of them still waits for has been answered by the Close.
    while (!m_outlets.empty()) m_outlets.pop_back();
    if (m_plugins && !m_stopped) {
        // Held keys end first: their timers call into the output plug-in.
        if (m_commands) m_commands->ReleaseAll();
        m_plugins->Stop();
        m_stopped = true;
        m_bus.Publish(NoteEntry(BusKind::PluginState, "plug-ins ended"));
    }
}

std::string HostRuntime::Address() const { return m_server ? m_server->BaseAddress() : ""; }

std::vector<std::string> HostRuntime::PageAddresses() const {
    const std::string base = Address();
    if (base.empty()) return {};
    std::vector<std::string> pages{base + "/", base + "/app", base + "/input", base + "/output", base + "/log"};
    if (m_driver.Sim != nullptr) pages.push_back(base + "/sim/sent");
    return pages;
}

}  // namespace zent::hosting
