// The broker client, driven by a thread of its own: connects, keeps the connection, and when
// the broker is down at start or goes away later tries again with growing waits, saying so
// once per outage. "online" is retained on the status topic while connected, "offline" is
// the last will (an abrupt end) and is published on a clean stop. The session is kept by the
// broker between connections, so commands published while we were away still arrive.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "zent/mqtt/MqttSettings.h"

struct mosquitto;
struct mosquitto_message;
typedef struct mqtt5__property mosquitto_property;

namespace zent::mqtt {

constexpr int kKeepAliveSeconds = 30;
constexpr int kFirstRetryMillis = 500;
constexpr int kLongestRetryMillis = 30'000;
constexpr int kLoopTimeoutMillis = 100;
// How long the broker keeps our session (subscriptions, queued commands) after we are gone.
constexpr int kSessionExpirySeconds = 3600;
// How long a clean stop waits for the broker to take "offline".
constexpr int kFarewellMillis = 2000;

struct MqttMessage {
    std::string Topic;
    std::string Payload;
    int PacketId = 0;       // 0 for QoS 0
    bool Retained = false;  // held by the broker from before we subscribed
    std::string Correlation;
    bool TooLarge = false;  // longer than any message of ours: its payload is not kept
};

// The longest payload taken from the broker; ours (commands, discovery configs) are far shorter.
constexpr std::size_t kLargestPayloadBytes = 64 * 1024;

struct ConnectionHandlers {
    // Both are called on the connection's thread and must not wait for long.
    std::function<void(bool sessionPresent)> Connected;
    std::function<void(const MqttMessage&)> Message;
};

using LogSink = std::function<void(const std::string&)>;

class MqttConnection {
public:
    MqttConnection(MqttSettings settings, std::string clientId, std::string statusTopic,
                   ConnectionHandlers handlers, LogSink log);
    ~MqttConnection();
    MqttConnection(const MqttConnection&) = delete;
    MqttConnection& operator=(const MqttConnection&) = delete;

    // Makes the client and starts its thread. Throws std::runtime_error when the client cannot
    // be made (a CA file TLS refuses).
    void Start();
    // "offline" retained, a clean disconnect, the thread ended. Idempotent.
    void Stop();

    // Any thread; at QoS 1. false when not connected (nothing is queued for later).
    bool Publish(const std::string& topic, const std::string& payload, bool retain,
                 const std::string& correlation = {});
    // From the Connected handler.
    bool Subscribe(const std::string& filter);
    bool IsConnected() const { return m_connected; }

private:
    static void OnConnect(mosquitto* client, void* self, int reason, int flags, const void* props);
    // One message from the broker, handed on as an MqttMessage.
    void Deliver(const mosquitto_message& message, const mosquitto_property* props);
    void Run();
    // One turn of the connection: waits up to timeoutMillis, then reads, writes, keeps alive.
    int LoopOnce(int timeoutMillis);
    void WakeLoop();
    bool ConnectOnce();
    // Until the connection ends or a stop is asked; the loop's last result.
    int RunConnected();
    void Farewell();
    bool PublishNow(const std::string& topic, const std::string& payload, bool retain,
                    const std::string& correlation);
    void NoteOutage(const std::string& problem, bool refusal);
    void WaitBeforeRetry();
    bool Stopping();
    void Log(const std::string& text) const;

    MqttSettings m_settings;
    std::string m_clientId;
    std::string m_statusTopic;
    ConnectionHandlers m_handlers;
    LogSink m_log;
    mosquitto* m_client = nullptr;
    int m_wakeFd = -1;  // raised when a publish waits to be written
    std::thread m_thread;
    std::atomic<bool> m_connected{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    // Touched by the connection's thread only.
    int m_retryMillis = kFirstRetryMillis;
    bool m_outageLogged = false;
    bool m_refusalLogged = false;
    bool m_everConnected = false;
    std::string m_refusal;
};

}  // namespace zent::mqtt
