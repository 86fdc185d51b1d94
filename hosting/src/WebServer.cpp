/*
 * Runs the host's HTTP server on a thread of its own. Start checks the options, registers the
 * routes, binds the port, installs the guard and only then begins to listen, so no request is
 * served without the guard. The guard turns each request into RequestFacts and either answers it
 * with a refusal or lets it go on to its route. Stop ends the listening thread before the server
 * object is destroyed.
 */
#include "zent/hosting/WebServer.h"

#include <httplib.h>

#include <stdexcept>

#include "WebRouting.h"

namespace zent::hosting {
namespace {

RequestFacts FactsOf(const httplib::Request& request) {
    RequestFacts facts;
    facts.Method = request.method;
    facts.HostHeader = request.get_header_value("Host");
    facts.Origin = request.get_header_value("Origin");
    facts.SecFetchSite = request.get_header_value("Sec-Fetch-Site");
    facts.Authorization = request.get_header_value("Authorization");
    facts.Cookie = request.get_header_value("Cookie");
    facts.QueryToken = request.has_param("token") ? request.get_param_value("token") : "";
    return facts;
}

// Every request passes the guard before any route runs.
void Guard(httplib::Server& server, RequestGuard guard) {
    server.set_pre_routing_handler([guard = std::move(guard)](const httplib::Request& request,
                                                              httplib::Response& response) {
        const Verdict verdict = guard.Check(FactsOf(request));
        // Status 0 lets the request through. Any other status is answered here, and Handled keeps
        // the routes from running; a 401 gets the token form instead of the plain error page.
        if (verdict.Status != 0) {
            web::Send(response, verdict.Status == 401 ? web::TokenPromptPage(verdict.Reason)
                                                      : web::ErrorPage(verdict.Status, "Request refused", verdict.Reason));
            if (verdict.Status == 401) response.set_header("WWW-Authenticate", "Bearer");
            return httplib::Server::HandlerResponse::Handled;
        }
        // The header is set on the response the route goes on to fill, so the browser gets the
        // cookie together with the page it asked for.
        if (verdict.SetTokenCookie && guard.Token())
            response.set_header("Set-Cookie", std::string(kTokenCookie) + "=" + *guard.Token() +
                                                  "; Path=/; HttpOnly; SameSite=Strict");
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

}  // namespace

WebServer::WebServer(WebServerOptions options, HostServices services)
    : m_options(std::move(options)), m_services(services) {}

WebServer::~WebServer() { Stop(); }

std::string WebServer::BaseAddress() const {
    const std::string& host = m_options.Listen.Host;
    const bool wildcard = host == "0.0.0.0" || host == "::";
    const std::string shown = wildcard ? "127.0.0.1"
                              : host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return "http://" + shown + ":" + std::to_string(m_port);
}

void WebServer::Start() {
    if (m_server) return;
    const ListenAddress& listen = m_options.Listen;
    if (!IsLoopback(listen.Host) && !m_options.Token)
        throw std::runtime_error("listening on " + listen.Host +
                                 ", which is not a loopback address, needs an access token "
                                 "(--token-file FILE)");
    // The server stays local until it is bound and guarded. If a step throws, it is destroyed and
    // m_server stays empty, so Start can be called again.
    auto server = std::make_unique<httplib::Server>();
    server->set_payload_max_length(kLargestRequestBody);
    const int threads = m_options.Threads;
    // httplib takes ownership of the pool it gets here and deletes it itself.
    server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server->set_keep_alive_max_count(1000);
    // A page goes out in more than one write: without this, each waits for a delayed ACK.
    server->set_tcp_nodelay(true);

    const web::RouteContext context{m_services, m_options.UiTimeout, m_options.PageFolder};
    web::AddPageRoutes(*server, context);
    web::AddLogRoutes(*server, context);
    web::AddHostRoutes(*server, context);
    web::AddSimRoutes(*server, context);
    web::AddLearnRoutes(*server, context);
    web::AddAppRoutes(*server, context);
    web::AddAboutRoutes(*server, context);
    web::AddImportRoutes(*server, context);
    web::AddCommandRoutes(*server, context);

    // Port 0 lets the system choose a port. Otherwise 8080 gives 8080 when the bind succeeds and
    // -1 when it fails.
    const int port = listen.Port == 0 ? server->bind_to_any_port(listen.Host)
                     : server->bind_to_port(listen.Host, listen.Port) ? listen.Port : -1;
    if (port < 0)
        throw std::runtime_error("cannot listen on " + listen.Host + ":" +
                                 std::to_string(listen.Port) + " (in use, or not an address here)");
    m_port = port;
    // This has to follow the bind, because the guard needs the real port, which for port 0 is not
    // known earlier.
    Guard(*server, RequestGuard(ServerHostNames(listen), m_port, m_options.Token));
    m_server = std::move(server);
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
}

// The thread uses the server through a raw pointer, so it is joined before the reset. The join
// also waits for handlers still at work.
void WebServer::Stop() {
    if (!m_server) return;
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    m_server.reset();
}

}  // namespace zent::hosting
