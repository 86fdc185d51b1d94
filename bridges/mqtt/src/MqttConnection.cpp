/*
 * Runs one libmosquitto client from a single thread: Run connects, turns the loop until the
 * connection ends or a stop is asked, then waits and tries again. The library's callbacks fire
 * inside LoopOnce, so the handlers run on that same thread. Other threads come in through Publish,
 * which queues a message in the library and wakes the loop, and through Stop. `m_connected` is
 * atomic and decides whether they may publish; `m_stopping` is guarded by the mutex. Start sets up
 * everything the client needs before the thread begins.
 */
#include "zent/mqtt/MqttConnection.h"

#include "zent/hosting/runtime/Unthrowing.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace zent::mqtt {
namespace {

constexpr char kOnline[] = "online";
constexpr char kOffline[] = "offline";

std::string Reason(int rc) {
    // errno tells the cause only for this code; for the others it may be left from an unrelated
    // call.
    if (rc == MOSQ_ERR_ERRNO) return mosquitto_strerror(rc) + std::string(" (") + std::strerror(errno) + ")";
    return mosquitto_strerror(rc);
}

// Owns a property list libmosquitto built.
struct Properties {
    mosquitto_property* List = nullptr;
    ~Properties() { mosquitto_property_free_all(&List); }
};

MqttConnection* Self(void* self) { return static_cast<MqttConnection*>(self); }

}  // namespace

MqttConnection::MqttConnection(MqttSettings settings, std::string clientId,
                               std::string statusTopic, ConnectionHandlers handlers, LogSink log)
    : m_settings(std::move(settings)),
      m_clientId(std::move(clientId)),
      m_statusTopic(std::move(statusTopic)),
      m_handlers(std::move(handlers)),
      m_log(std::move(log)) {
    mosquitto_lib_init();
}

MqttConnection::~MqttConnection() {
    // The thread must have ended before the client and the descriptor it polls are released.
    Stop();
    if (m_client != nullptr) mosquitto_destroy(m_client);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    mosquitto_lib_cleanup();
}

// The library's own loop waits with select(), which cannot watch a descriptor past the first
// 1024, and the host raises its limit far above that for its web connections: the socket is
// watched here with poll(), beside a wake-up that another thread's publish raises.
int MqttConnection::LoopOnce(int timeoutMillis) {
    const int socket = mosquitto_socket(m_client);
    if (socket < 0) return MOSQ_ERR_NO_CONN;
    // POLLOUT is asked for only when something waits to be written. A socket is writable nearly
    // all the time, so asking always would make poll() return at once and the loop spin.
    pollfd watched[2] = {{socket, static_cast<short>(POLLIN | (mosquitto_want_write(m_client) ? POLLOUT : 0)), 0},
                         {m_wakeFd, POLLIN, 0}};
    if (::poll(watched, 2, timeoutMillis) < 0 && errno != EINTR) return MOSQ_ERR_ERRNO;
    if (watched[1].revents & POLLIN) {
        // Reading sets the eventfd back to zero, so several publishes made since the last turn
        // cost one wake-up. Left unread, it would make each later poll() return at once.
        std::uint64_t count = 0;
        [[maybe_unused]] const auto taken = ::read(m_wakeFd, &count, sizeof count);
    }
    // Hang-ups and errors are read as well, so that the library meets the failure itself and
    // returns its code.
    if (watched[0].revents & (POLLIN | POLLHUP | POLLERR))
        if (const int rc = mosquitto_loop_read(m_client, 1); rc != MOSQ_ERR_SUCCESS) return rc;
    // Asked again after the read, because reading can queue acknowledgements and the handlers can
    // queue subscriptions and publishes.
    if (mosquitto_want_write(m_client))
        if (const int rc = mosquitto_loop_write(m_client, 1); rc != MOSQ_ERR_SUCCESS) return rc;
    // Sends the keep-alive pings, so it has to run on quiet turns too; the caller's short timeout
    // sees to that.
    return mosquitto_loop_misc(m_client);
}

void MqttConnection::WakeLoop() {
    const std::uint64_t one = 1;
    // The result can be ignored: a non-blocking eventfd refuses a write only when its counter is
    // full, and then the loop is going to wake anyway.
    [[maybe_unused]] const auto written = ::write(m_wakeFd, &one, sizeof one);
}

void MqttConnection::Start() {
    if (m_client != nullptr) return;
    // The session is ours to keep: a broker that restarts still delivers what was sent to us.
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) throw std::runtime_error(std::string("MQTT: no wake-up descriptor: ") + std::strerror(errno));
    m_client = mosquitto_new(m_clientId.c_str(), false, this);
    if (m_client == nullptr) throw std::runtime_error("MQTT: the client could not be made");
    // Version 5 is needed for the properties used here: the correlation data and the session
    // expiry.
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    // Tells the library that other threads call it while this class drives the loop itself.
    mosquitto_threaded_set(m_client, true);
    mosquitto_connect_v5_callback_set(
        m_client, [](mosquitto* client, void* self, int reason, int flags, const mosquitto_property* props) {
            // An exception must not travel through the C library that calls back, so both
            // callbacks end it here with a log line.
            hosting::RunUnthrowing("MQTT: the connection was not taken up", Self(self)->m_log,
                                   [&] { OnConnect(client, self, reason, flags, props); });
        });
    mosquitto_message_v5_callback_set(
        m_client, [](mosquitto*, void* self, const mosquitto_message* message,
                     const mosquitto_property* props) {
            MqttConnection& connection = *Self(self);
            hosting::RunUnthrowing("MQTT: a message was dropped", connection.m_log,
                                   [&] { connection.Deliver(*message, props); });
        });
    if (!m_settings.User.empty())
        mosquitto_username_pw_set(m_client, m_settings.User.c_str(),
                                  m_settings.Password.empty() ? nullptr : m_settings.Password.c_str());
    if (m_settings.Broker.Tls) {
        // Without a CA file the system's certificate directory is used. On failure the client and
        // the descriptor stay with the object, and the destructor releases them.
        const std::string ca = m_settings.CaFile ? m_settings.CaFile->string() : std::string();
        const int rc = mosquitto_tls_set(m_client, ca.empty() ? nullptr : ca.c_str(),
                                         ca.empty() ? "/etc/ssl/certs" : nullptr, nullptr,
                                         nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            throw std::runtime_error("MQTT: TLS cannot be set up with " +
                                     (ca.empty() ? std::string("/etc/ssl/certs") : ca) + ": " +
                                     Reason(rc));
    }
    // The will travels in the connect packet, so it has to be set before the thread starts. The
    // length leaves out the closing NUL: sizeof is 8, 7 bytes are sent.
    mosquitto_will_set_v5(m_client, m_statusTopic.c_str(), sizeof kOffline - 1, kOffline, 1, true,
                          nullptr);
    m_thread = std::thread([this] {
        hosting::RunUnthrowing("MQTT: the connection ended", m_log, [this] { Run(); });
    });
}

// Setting the flag under the mutex means a thread about to sleep in WaitBeforeRetry cannot miss
// the notification. The call waits for the turn in progress and the farewell. It must not come
// from a handler, as the thread would then join itself. The flag is not set back, so a stopped
// connection stays stopped.
void MqttConnection::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

bool MqttConnection::Stopping() {
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

void MqttConnection::Log(const std::string& text) const {
    if (m_log) m_log("MQTT: " + text);
}

bool MqttConnection::Publish(const std::string& topic, const std::string& payload, bool retain,
                             const std::string& correlation) {
    return m_connected && PublishNow(topic, payload, retain, correlation);
}

// Leaves out the check of `m_connected`, because Farewell publishes after that flag has been
// cleared. true means the library took the message, not that the broker has acknowledged it.
bool MqttConnection::PublishNow(const std::string& topic, const std::string& payload, bool retain,
                                const std::string& correlation) {
    Properties props;
    if (!correlation.empty())
        mosquitto_property_add_binary(&props.List, MQTT_PROP_CORRELATION_DATA, correlation.data(),
                                      static_cast<std::uint16_t>(std::min<std::size_t>(correlation.size(), 65535)));
    const bool queued = mosquitto_publish_v5(m_client, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                                             payload.data(), 1, retain, props.List) == MOSQ_ERR_SUCCESS;
    if (queued) WakeLoop();  // the connection's thread writes it
    return queued;
}

// true means the request was queued, not that the broker granted it. No wake-up is needed: the
// handler runs inside the loop's read, and the same turn goes on to write.
bool MqttConnection::Subscribe(const std::string& filter) {
    return mosquitto_subscribe_v5(m_client, nullptr, filter.c_str(), 1, 0, nullptr) ==
           MOSQ_ERR_SUCCESS;
}

// Everything is copied, since the library's message is valid only during the callback. A payload
// of 65536 bytes is kept; one of 65537 is marked TooLarge and arrives empty. The correlation data
// is a copy the library allocated, hence the free().
void MqttConnection::Deliver(const mosquitto_message& message, const mosquitto_property* props) {
    MqttMessage received;
    received.Topic = message.topic;
    const auto length = static_cast<std::size_t>(std::max(message.payloadlen, 0));
    received.TooLarge = length > kLargestPayloadBytes;
    if (!received.TooLarge) received.Payload.assign(static_cast<const char*>(message.payload), length);
    received.PacketId = message.qos > 0 ? message.mid : 0;
    received.Retained = message.retain;
    void* data = nullptr;
    std::uint16_t correlationLength = 0;
    if (mosquitto_property_read_binary(props, MQTT_PROP_CORRELATION_DATA, &data, &correlationLength, false) !=
        nullptr) {
        received.Correlation.assign(static_cast<const char*>(data), correlationLength);
        std::free(data);
    }
    if (m_handlers.Message) m_handlers.Message(received);
}

void MqttConnection::OnConnect(mosquitto*, void* self, int reason, int flags, const void*) {
    MqttConnection& connection = *Self(self);
    // A refusal is only noted here; Run reports it once the loop has ended.
    if (reason != 0) {
        connection.m_refusal = "the broker at " + DescribeBroker(connection.m_settings.Broker) +
                               " refused the connection: " + mosquitto_reason_string(reason);
        return;
    }
    connection.m_refusal.clear();
    // Set before the handler is called, so that what the handler publishes is let through. The
    // retry wait goes back to its start here, not when the socket connects, so a broker that keeps
    // refusing is still asked at growing intervals.
    connection.m_connected = true;
    connection.m_retryMillis = kFirstRetryMillis;
    const std::string where = DescribeBroker(connection.m_settings.Broker);
    if (!connection.m_everConnected) connection.Log("connected to " + where);
    else if (connection.m_outageLogged) connection.Log("connected again to " + where);
    connection.m_everConnected = true;
    connection.m_outageLogged = false;
    connection.m_refusalLogged = false;
    connection.PublishNow(connection.m_statusTopic, kOnline, true, {});
    // Bit 0 of the flags is MQTT's "session present".
    if (connection.m_handlers.Connected) connection.m_handlers.Connected((flags & 1) != 0);
}

void MqttConnection::Run() {
    while (!Stopping()) {
        if (!ConnectOnce()) {
            WaitBeforeRetry();
            continue;
        }
        const int rc = RunConnected();
        // Clearing the flag first shuts out other threads' publishes. The old value tells whether
        // the broker had accepted us: if so, a stop gets a farewell and a failure is a lost
        // connection; if not, the attempt failed before it was accepted.
        const bool wasConnected = m_connected.exchange(false);
        if (Stopping()) {
            if (wasConnected) Farewell();
            break;
        }
        const std::string where = DescribeBroker(m_settings.Broker);
        if (!m_refusal.empty()) NoteOutage(m_refusal, true);
        else if (wasConnected) NoteOutage("lost the connection to " + where + ": " + Reason(rc), false);
        else NoteOutage("cannot connect to the broker at " + where + ": " + Reason(rc), false);
        WaitBeforeRetry();
    }
}

// Success means the socket is connected and the request is on its way; the broker's verdict comes
// later, in OnConnect. The expiry is sent with each attempt, because in MQTT 5 a session without
// one ends with its connection.
bool MqttConnection::ConnectOnce() {
    Properties props;
    mosquitto_property_add_int32(&props.List, MQTT_PROP_SESSION_EXPIRY_INTERVAL,
                                 kSessionExpirySeconds);
    const int rc = mosquitto_connect_bind_v5(m_client, m_settings.Broker.Host.c_str(),
                                             m_settings.Broker.Port, kKeepAliveSeconds, nullptr,
                                             props.List);
    if (rc == MOSQ_ERR_SUCCESS) return true;
    NoteOutage("cannot connect to the broker at " + DescribeBroker(m_settings.Broker) + ": " + Reason(rc),
               false);
    return false;
}

int MqttConnection::RunConnected() {
    while (!Stopping())
        if (const int rc = LoopOnce(kLoopTimeoutMillis); rc != MOSQ_ERR_SUCCESS) return rc;
    return MOSQ_ERR_SUCCESS;
}

void MqttConnection::Farewell() {
    // The will is kept for an abrupt end; a clean stop says "offline" itself and disconnects
    // normally, which tells the broker to drop the will.
    PublishNow(m_statusTopic, kOffline, true, {});
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFarewellMillis);
    // Turns the loop until nothing is left to write or kFarewellMillis has passed, so a stalled
    // broker cannot hold up Stop for long. The extra turn after the disconnect gives that packet
    // its chance to be written.
    while (mosquitto_want_write(m_client) && std::chrono::steady_clock::now() < until)
        if (LoopOnce(kLoopTimeoutMillis) != MOSQ_ERR_SUCCESS) return;
    mosquitto_disconnect_v5(m_client, MQTT_RC_NORMAL_DISCONNECTION, nullptr);
    LoopOnce(kLoopTimeoutMillis);
    Log("disconnected from " + DescribeBroker(m_settings.Broker));
}

void MqttConnection::NoteOutage(const std::string& problem, bool refusal) {
    // One line per outage, and a refused login its own line too: it will not mend itself.
    bool& logged = refusal ? m_refusalLogged : m_outageLogged;
    if (logged) return;
    Log(problem + "; trying again with growing waits");
    logged = true;
    m_outageLogged = true;
}

// Waits 500 ms, then 1000, 2000, 4000, 8000 and 16000; the next doubling, 32000, is cut to 30000
// and stays there. A stop ends the wait at once, even one asked before it began.
void MqttConnection::WaitBeforeRetry() {
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(m_retryMillis), [this] { return m_stopping; });
    m_retryMillis = std::min(m_retryMillis * 2, kLongestRetryMillis);
}

}  // namespace zent::mqtt
