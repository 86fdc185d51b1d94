#include "zent/hosting/web/WebServer.h"

#include <microhttpd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "zent/hosting/web/HeaderText.h"
#include "ListenSocket.h"
#include "RequestAdmission.h"
#include "RequestDeadlines.h"
#include "LiveStream.h"
#include "SuspendedHandoffs.h"
#include "zent/hosting/web/WebPages.h"
#include "zent/hosting/runtime/DescriptorLimit.h"
#include "zent/hosting/bus/EventStreamText.h"
#include "zent/hosting/web/RequestHead.h"

namespace zent::hosting {
namespace {

// What a client may still send after its body was refused before the connection is closed.
constexpr std::size_t kMostDroppedAfterRefusal = 1024 * 1024;
// Descriptors kept free for the host's own files, the plug-ins and the driver.
constexpr int kReservedDescriptors = 64;

// One request as it arrives: its head, its body so far, and its hand-off if it has one.
struct Exchange {
    web::Request request;
    bool answered = false;  // a response is queued: body bytes still coming are dropped
    bool answeredOnSocket = false;  // refused while its body was arriving; see RefuseOnSocket
    std::size_t dropped = 0;        // body bytes read and dropped since
    bool setTokenCookie = false;
    std::shared_ptr<web::PendingAnswer> pending;
    std::chrono::steady_clock::time_point handedOver;  // to the UI thread
};

bool IsFormPost(const web::Request& request) {
    return Lowered(Trimmed(request.get_header_value("Content-Type"))).rfind("application/x-www-form-urlencoded", 0) == 0;
}

MHD_Result AddField(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<web::FieldList*>(cls)->emplace_back(key, value != nullptr ? value : "");
    return MHD_YES;
}

web::FieldList FieldsOf(MHD_Connection* connection, MHD_ValueKind kind) {
    web::FieldList fields;
    MHD_get_connection_values(connection, kind, &AddField, &fields);
    return fields;
}

MHD_Result Queue(MHD_Connection* connection, const web::Response& answer, bool close) {
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.content_type.c_str());
    for (const auto& [name, value] : answer.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    // A refusal ends the connection: bytes still coming after it are never read as a request.
    if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    return queued;
}

MHD_Result Refuse(Exchange& exchange, MHD_Connection* connection, int status, const std::string& reason) {
    web::Response answer;
    web::Send(answer, status == 401 ? web::TokenPromptPage(reason) : web::ErrorPage(status, "Request refused", reason));
    if (status == 401) answer.set_header("WWW-Authenticate", "Bearer");
    exchange.answered = true;
    return Queue(connection, answer, true);
}

// This library takes an answer only once a head is read or a request is whole, not while a
// body arrives; a body that passes the limit half-way (a chunked one) is refused at once all
// the same: the answer is written to the socket here (nothing else is being written for this
// request), its sending side shut, and what the client still sends is read and dropped for a
// while, so that the client reads the answer before the connection closes.
void RefuseOnSocket(MHD_Connection* connection, int status, const std::string& reason) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (info == nullptr) return;
    const web::PageResult page = web::ErrorPage(status, "Request refused", reason);
    const std::string text = "HTTP/1.1 " + std::to_string(status) + " " + MHD_get_reason_phrase_for(static_cast<unsigned>(status)) +
                             "\r\nContent-Type: " + page.ContentType + "\r\nContent-Length: " +
                             std::to_string(page.Body.size()) + "\r\nConnection: close\r\n\r\n" + page.Body;
    const ssize_t written = send(info->connect_fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    static_cast<void>(written);  // a client that takes nothing more loses only the answer
    shutdown(info->connect_fd, SHUT_WR);
}

web::RequestDeadlines::Watch* WatchOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<web::RequestDeadlines::Watch*>(info->socket_context) : nullptr;
}

}  // namespace

struct WebServer::Serving {
    web::Router router;
    RequestGuard guard;
    std::unique_ptr<web::LiveStream> stream;
    std::unique_ptr<web::SuspendedHandoffs> handoffs;
    std::unique_ptr<web::RequestDeadlines> deadlines;
    MHD_Daemon* daemon = nullptr;
    std::chrono::microseconds answerWatch{0};

    Serving(RequestGuard g, std::chrono::microseconds watch) : guard(std::move(g)), answerWatch(watch) {}

    MHD_Result Begin(Exchange& exchange, MHD_Connection* connection, const char* url, const char* method) {
        web::Request& request = exchange.request;
        request.method = method;
        request.path = url;
        request.headers = FieldsOf(connection, MHD_HEADER_KIND);
        for (auto& [key, value] : FieldsOf(connection, MHD_GET_ARGUMENT_KIND))
            request.params.emplace(std::move(key), std::move(value));
        const web::Admission admission = web::Admit(request, guard);
        if (admission.Status != 0) return Refuse(exchange, connection, admission.Status, admission.Reason);
        exchange.setTokenCookie = admission.SetTokenCookie;
        return MHD_YES;
    }

    MHD_Result Receive(Exchange& exchange, MHD_Connection* connection, const char* data, std::size_t size) {
        if (exchange.answeredOnSocket) {
            exchange.dropped += size;
            return exchange.dropped > kMostDroppedAfterRefusal ? MHD_NO : MHD_YES;
        }
        if (exchange.answered) return MHD_YES;
        std::string& body = exchange.request.body;
        // A chunked body has no length to check in advance: it is refused once it passes.
        if (body.size() + size > kLargestRequestBody) {
            exchange.answered = exchange.answeredOnSocket = true;
            RefuseOnSocket(connection, 413, "The body is too large.");
            return MHD_YES;
        }
        body.append(data, size);
        return MHD_YES;
    }

    MHD_Result Answer(Exchange& exchange, MHD_Connection* connection, web::Response answer) {
        if (exchange.setTokenCookie)
            answer.set_header("Set-Cookie", std::string(kTokenCookie) + "=" + *guard.Token() +
                                                "; Path=/; HttpOnly; SameSite=Strict");
        exchange.answered = true;
        return Queue(connection, answer, false);
    }

    MHD_Result Finish(Exchange& exchange, MHD_Connection* connection) {
        if (exchange.answeredOnSocket) return MHD_NO;  // the connection ends here
        if (auto* watch = WatchOf(connection)) watch->Whole();
        if (exchange.answered) return MHD_YES;
        if (exchange.pending) return AwaitAnswer(exchange, connection);
        web::Request& request = exchange.request;
        if (IsFormPost(request))
            for (auto& field : web::ParseFormFields(request.body)) request.params.insert(std::move(field));
        if (stream && request.path == "/events" && request.method == "GET")
            return OpenStream(exchange, connection);
        web::Response answer;
        router.Route(request, answer);
        if (!answer.on_ui_thread) return Answer(exchange, connection, std::move(answer));
        exchange.pending = handoffs->Start(std::move(answer.on_ui_thread));
        exchange.handedOver = std::chrono::steady_clock::now();
        return AwaitAnswer(exchange, connection);
    }

    // A UI thread at hand answers within microseconds, sooner than a suspended connection is
    // resumed: for a moment the request stays active, and this library asks again on each turn
    // of its loop, between its other connections. Only then is the connection suspended.
    MHD_Result AwaitAnswer(Exchange& exchange, MHD_Connection* connection) {
        // A resumed connection always finds its answer settled.
        if (exchange.pending->Settled()) return Answer(exchange, connection, exchange.pending->Answer());
        if (std::chrono::steady_clock::now() - exchange.handedOver < answerWatch) return MHD_YES;
        // Suspended first: the UI thread may finish and resume it before this returns.
        MHD_suspend_connection(connection);
        exchange.pending->ResumeWhenSettled([connection] { MHD_resume_connection(connection); });
        return MHD_YES;
    }

    MHD_Result OpenStream(Exchange& exchange, MHD_Connection* connection) {
        const web::Request& request = exchange.request;
        const std::string lastId = request.get_header_value("Last-Event-ID");
        const std::string after = request.get_param_value("after");
        const auto resume = StreamResumePoint(lastId, after);
        if (!resume && !(lastId.empty() && after.empty()))
            return Refuse(exchange, connection, 400, "Last-Event-ID and \"after\" are whole numbers.");
        MHD_Response* response = stream->Open(connection, resume);
        if (response == nullptr) {
            web::Response busy;
            web::Send(busy, web::ErrorPage(503, "Too many listeners",
                                           "The live stream has as many listeners as it takes."));
            exchange.answered = true;
            return Queue(connection, busy, true);
        }
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/event-stream");
        MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-cache");
        exchange.answered = true;
        const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
        MHD_destroy_response(response);
        return queued;
    }
};

namespace {

void OnConnection(void* cls, MHD_Connection* connection, void** socketContext, MHD_ConnectionNotificationCode code) {
    auto& deadlines = *static_cast<web::RequestDeadlines*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        try {
            if (info != nullptr) *socketContext = deadlines.Opened(info->connect_fd);
        } catch (const std::exception&) {
            // Out of memory: this connection goes unwatched; the idle time still bounds it.
        }
        return;
    }
    deadlines.Closed(static_cast<web::RequestDeadlines::Watch*>(*socketContext));
    *socketContext = nullptr;
}

// A failure while a request was handled: answered 500 when nothing was yet, otherwise (or
// when even that fails) the connection is ended. Nothing is thrown back into the library.
MHD_Result RefuseAfterFailure(Exchange* exchange, MHD_Connection* connection, const char* reason) noexcept {
    if (exchange == nullptr || exchange->answered) return MHD_NO;
    try {
        return Refuse(*exchange, connection, 500, reason);
    } catch (...) {
        return MHD_NO;
    }
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char*, const char* upload, std::size_t* uploadSize, void** state) {
    auto& serving = *static_cast<WebServer::Serving*>(cls);
    auto* exchange = static_cast<Exchange*>(*state);
    try {
        if (exchange == nullptr) {
            exchange = new Exchange;
            *state = exchange;
            return serving.Begin(*exchange, connection, url, method);
        }
        if (*uploadSize > 0) {
            const std::size_t size = *uploadSize;
            *uploadSize = 0;
            return serving.Receive(*exchange, connection, upload, size);
        }
        return serving.Finish(*exchange, connection);
    } catch (const std::exception& e) {
        return RefuseAfterFailure(exchange, connection, e.what());
    } catch (...) {
        return RefuseAfterFailure(exchange, connection, "unexpected failure");
    }
}

void OnCompleted(void* cls, MHD_Connection* connection, void** state, MHD_RequestTerminationCode) {
    delete static_cast<Exchange*>(*state);
    *state = nullptr;
    // A connection kept open awaits its next request, due within the deadline.
    if (auto* watch = WatchOf(connection)) static_cast<web::RequestDeadlines*>(cls)->Answered(*watch);
}

}  // namespace

WebServer::WebServer(WebServerOptions options, UiThread& ui, EventBus* bus,
                     std::function<void(web::Router&)> addRoutes)
    : m_options(std::move(options)), m_ui(ui), m_bus(bus), m_addRoutes(std::move(addRoutes)) {}

WebServer::~WebServer() { Stop(); }

std::string WebServer::BaseAddress() const {
    const std::string& host = m_options.Listen.Host;
    const bool wildcard = host == "0.0.0.0" || host == "::";
    const std::string shown = wildcard ? "127.0.0.1"
                              : host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return "http://" + shown + ":" + std::to_string(m_port);
}

std::size_t WebServer::ListenerCount() const {
    return m_serving && m_serving->stream ? m_serving->stream->ListenerCount() : 0;
}

void WebServer::Start() {
    if (m_serving) return;
    const ListenAddress& listen = m_options.Listen;
    if (!IsLoopback(listen.Host) && !m_options.Token)
        throw std::runtime_error("listening on " + listen.Host +
                                 ", which is not a loopback address, needs an access token "
                                 "(--token-file FILE)");
    const web::BoundSocket socket = web::ListenOn(listen);
    try {
        StartServing(socket);
    } catch (...) {
        // The library did not take the socket: the port is free again for another try.
        close(socket.Descriptor);
        throw;
    }
}

void WebServer::StartServing(const web::BoundSocket& socket) {
    const ListenAddress& listen = m_options.Listen;
    m_port = socket.Port;
    auto serving = std::make_unique<Serving>(RequestGuard(ServerHostNames(listen), m_port, m_options.Token),
                                              m_options.AnswerWatch);
    if (m_addRoutes) m_addRoutes(serving->router);
    if (m_bus != nullptr)
        serving->stream = std::make_unique<web::LiveStream>(*m_bus, m_options.MostListeners,
                                                            m_options.ListenerQueue);
    web::LiveStream* stream = serving->stream.get();
    serving->handoffs = std::make_unique<web::SuspendedHandoffs>(
        m_ui, m_options.UiTimeout, stream ? m_options.Heartbeat : std::chrono::milliseconds(0),
        [stream] {
            if (stream) stream->Heartbeat();
        });

    serving->deadlines = std::make_unique<web::RequestDeadlines>(m_options.RequestDeadline);

    const auto descriptors = static_cast<int>(std::min<std::uint64_t>(RaiseDescriptorLimit(), 1 << 20));
    const int most = std::max(16, std::min(m_options.MostConnections, descriptors - kReservedDescriptors));
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
    if (socket.IPv6) flags |= MHD_USE_IPv6;
    serving->daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &OnRequest, serving.get(),
        MHD_OPTION_LISTEN_SOCKET, socket.Descriptor,
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(std::max(1, m_options.Threads)),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(most),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(m_options.MostConnectionsPerAddress),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(m_options.IdleTimeout.count()),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, std::max(m_options.ConnectionMemory, kLargestRequestHead + 16 * 1024),
        MHD_OPTION_NOTIFY_CONNECTION, &OnConnection, serving->deadlines.get(),
        MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, serving->deadlines.get(),
        MHD_OPTION_END);
    if (serving->daemon == nullptr)
        throw std::runtime_error("cannot serve on " + listen.Host + ":" + std::to_string(m_port));
    m_serving = std::move(serving);
}

void WebServer::Stop() {
    if (!m_serving) return;
    // No connection may stay suspended when the daemon stops; requests that still come are
    // answered "stopping" at once, listeners refused. The daemon is not quiesced first: with
    // a thread pool on epoll the library's quiesce races its own workers taking the listening
    // socket out of their epoll sets, and one of them aborts the process. Stopping closes
    // the listening socket itself.
    m_serving->handoffs->CloseAll();
    if (m_serving->stream) m_serving->stream->CloseAll();
    MHD_stop_daemon(m_serving->daemon);
    m_serving.reset();
}

}  // namespace zent::hosting
