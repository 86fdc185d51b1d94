// The host's web server (cpp-httplib): the links page, both plug-ins' pages, the event log,
// the host's own routes and, on the simulated driver, the virtual remote. Requests arrive on
// the server's threads; every plug-in call is handed to the UI thread and waited for.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "zent/hosting/WebSecurity.h"

namespace httplib { class Server; }
namespace zent::sim { class SimKavrin; }

namespace zent::hosting {

class CommandService;
class EditorAnswers;
class EventLog;
class HostActionTable;
class PluginHost;
class UiThread;

struct WebServerOptions {
    ListenAddress Listen;
    std::optional<std::string> Token;              // needed when Listen is not loopback
    std::chrono::milliseconds UiTimeout{10'000};   // a plug-in call waited for longer: 503
    int Threads = 8;
    std::filesystem::path PageFolder{};  // the browser page's files (GET /app)
};

// What the routes work on; everything outlives the server.
struct HostServices {
    UiThread& Ui;
    PluginHost& Plugins;
    EventLog& Log;
    HostActionTable& Actions;
    EditorAnswers& Answers;
    sim::SimKavrin* Sim = nullptr;  // the virtual remote is served only with the simulator
    std::filesystem::path DataFolder;    // the plug-ins' data folder, where tovrel.cfg lies
    CommandService* Commands = nullptr;  // the stored commands and sends, when the host has them
};

class WebServer {
public:
    WebServer(WebServerOptions options, HostServices services);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds and serves on a thread of its own. Throws std::runtime_error saying why it cannot
    // (an address that is not loopback without a token, an address in use).
    void Start();
    // Stops accepting, lets the requests in flight end, joins the thread. Idempotent.
    void Stop();

    int Port() const { return m_port; }
    // "http://127.0.0.1:8080"
    std::string BaseAddress() const;

private:
    WebServerOptions m_options;
    HostServices m_services;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};

}  // namespace zent::hosting
