// The host's web server (libmicrohttpd, event-driven): the links page, both plug-ins' pages,
// the event log, the live stream, the host's own routes and, on the simulated driver, the
// virtual remote. A few server threads each watch many connections; a request that needs a
// plug-in is handed to the UI thread with its connection suspended, so no thread waits for it.
// Idle, slow and oversized requests are bounded: by time, by count (in all and per address)
// and by size.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zent/hosting/web/WebMessages.h"
#include "zent/hosting/web/WebSecurity.h"

namespace zent::hosting::web { struct BoundSocket; }

namespace zent::hosting {

class EventBus;
class UiThread;

struct WebServerOptions {
    ListenAddress Listen;
    std::optional<std::string> Token;              // needed when Listen is not loopback
    std::chrono::milliseconds UiTimeout{10'000};   // a plug-in call waited for longer: 503
    // A plug-in's answer is looked for this long before the connection is suspended.
    std::chrono::microseconds AnswerWatch{300};
    int Threads = 4;                               // each serves many connections
    int MostConnections = 4096;                    // kept below the descriptor limit
    int MostConnectionsPerAddress = 256;
    std::chrono::seconds IdleTimeout{10};          // a connection silent this long is closed
    // A request whose head and body have not all come this long after its connection opened,
    // or after the answer before it, ends its connection.
    std::chrono::milliseconds RequestDeadline{30'000};
    std::size_t ConnectionMemory = 128 * 1024;     // each connection's: a whole head must fit
    std::size_t MostListeners = 128;               // live-stream listeners at once
    std::size_t ListenerQueue = 1024;              // entries a slow listener may fall behind
    std::chrono::milliseconds Heartbeat{15'000};   // a comment line to every listener
};

class WebServer {
public:
    // addRoutes fills the route table when the server starts. The work a route hands over runs
    // on ui; with a bus, the live stream (/events) is served too. Both outlive the server.
    WebServer(WebServerOptions options, UiThread& ui, EventBus* bus,
              std::function<void(web::Router&)> addRoutes);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds and serves on a thread of its own. Throws std::runtime_error saying why it cannot
    // (an address that is not loopback without a token, an address in use).
    void Start();
    // Stops accepting, answers the requests waiting for the UI thread, ends the live streams,
    // closes every connection. Idempotent.
    void Stop();
    // Live-stream listeners connected now.
    std::size_t ListenerCount() const;

    int Port() const { return m_port; }
    // "http://127.0.0.1:8080"
    std::string BaseAddress() const;

    // The server's state while it serves (its daemon, routes, hand-offs, live stream).
    struct Serving;

private:
    // Everything after the socket is bound; throws as Start does, leaving the socket open.
    void StartServing(const web::BoundSocket& socket);

    WebServerOptions m_options;
    UiThread& m_ui;
    EventBus* m_bus;
    std::function<void(web::Router&)> m_addRoutes;
    std::unique_ptr<Serving> m_serving;
    int m_port = 0;
};

}  // namespace zent::hosting
