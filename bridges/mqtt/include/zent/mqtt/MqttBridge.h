// The host on an MQTT broker: what the event bus carries goes out on the node's topics, and
// the commands that come in on `send` and `fire` go to the plug-ins through the command
// service (which hands each call to the UI thread), answered on `result`. Three threads: the
// connection's, one forwarding the bus, one carrying out commands in their order, so a long
// send never holds up a received command's report.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "zent/hosting/plugins/CommandService.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/runtime/WorkQueue.h"
#include "zent/mqtt/DiscoveryConfig.h"
#include "zent/mqtt/MqttConnection.h"
#include "zent/mqtt/MqttSettings.h"
#include "zent/mqtt/MqttTopics.h"
#include "zent/mqtt/RedeliveryFilter.h"

namespace zent::mqtt {

constexpr std::size_t kBusQueueCapacity = 1000;
// Commands waiting to be carried out; one more is answered "busy" at once.
constexpr std::size_t kCommandQueueCapacity = 64;
constexpr int kBusWaitMillis = 100;

class MqttBridge {
public:
    MqttBridge(MqttSettings settings, hosting::EventBus& bus, hosting::CommandService& commands,
               LogSink log);
    ~MqttBridge();
    MqttBridge(const MqttBridge&) = delete;
    MqttBridge& operator=(const MqttBridge&) = delete;

    // Subscribes to the bus and starts connecting. Throws std::runtime_error as
    // MqttConnection::Start does.
    void Start();
    // Stops forwarding and taking commands (one being carried out finishes), then says
    // "offline" and disconnects. Idempotent.
    void Stop();

    const MqttTopics& Topics() const { return m_topics; }
    bool IsConnected() const { return m_connection.IsConnected(); }

    // Each message from the broker, on the connection's thread.
    void HandleMessage(const MqttMessage& message);

private:
    struct Job {
        enum class Kind { Command, Announce } What = Kind::Command;
        MqttMessage Message;
        bool Forced = false;
    };

    void HandleConnected(bool sessionPresent);
    bool Queue(Job job);
    void ForwardLoop();
    void Forward(const hosting::BusEntry& entry);
    void CommandLoop();
    void Carry(const Job& job);
    void Execute(const MqttMessage& message);
    void Announce(bool forced);
    void Answer(const MqttMessage& request, const std::string& kind, std::int32_t status,
                const std::string& line);
    bool IsOwnDiscoveryConfig(const std::string& topic) const;
    void Log(const std::string& text) const;

    MqttSettings m_settings;
    hosting::EventBus& m_bus;
    hosting::CommandService& m_commands;
    LogSink m_log;
    MqttTopics m_topics;
    DiscoveryIdentity m_identity;
    DiscoveryState m_discovery;
    RedeliveryFilter m_redelivery;  // the connection's thread only
    MqttConnection m_connection;
    std::shared_ptr<hosting::BusSubscription> m_subscription;

    hosting::WorkQueue<Job> m_jobs;
    bool m_storedCommandsMissing = false;  // the command thread only
    std::thread m_forwarder;
    std::thread m_worker;
};

}  // namespace zent::mqtt
