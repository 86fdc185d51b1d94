// The other side of the broker in a test: a plain MQTT v5 client (libmosquitto with its own
// thread) that subscribes, keeps every message it gets and publishes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct mosquitto;

namespace zent::mqtt::testing {

struct ProbeMessage {
    std::string Topic;
    std::string Payload;
    bool Retained = false;
    std::string Correlation;
};

class MqttProbe {
public:
    // Connects to 127.0.0.1:port (clean session); false from Connected() when it did not.
    explicit MqttProbe(int port, const std::string& clientId = "zent-test-probe");
    ~MqttProbe();
    MqttProbe(const MqttProbe&) = delete;
    MqttProbe& operator=(const MqttProbe&) = delete;

    bool Connected() const { return m_connected; }
    // Waits for the broker's acknowledgement.
    bool Subscribe(const std::string& filter);
    // QoS 1, waits for the broker's acknowledgement.
    bool Publish(const std::string& topic, const std::string& payload, bool retain = false,
                 const std::string& correlation = {});

    std::vector<ProbeMessage> Messages() const;
    std::vector<ProbeMessage> On(const std::string& topic) const;
    void Clear();
    // Waits (up to timeout) until some message satisfies match; the first such one.
    std::optional<ProbeMessage> WaitFor(const std::function<bool(const ProbeMessage&)>& match,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::optional<ProbeMessage> WaitOn(const std::string& topic,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Waits (up to timeout) until at least count messages satisfy match.
    bool WaitForCount(const std::function<bool(const ProbeMessage&)>& match, std::size_t count,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));

    void Acknowledged(int mid);  // the client's thread

private:
    bool WaitAcknowledged(int mid);

    mosquitto* m_client = nullptr;
    bool m_connected = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ProbeMessage> m_messages;
    std::vector<int> m_acknowledged;
};

}  // namespace zent::mqtt::testing
