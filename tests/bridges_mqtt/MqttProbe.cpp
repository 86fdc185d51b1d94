/*
 * Runs a libmosquitto client whose network thread records what arrives while the test's thread
 * waits for it. The callbacks append messages and acknowledged packet IDs under one mutex and
 * signal one condition variable. Subscribe and Publish hand a packet to the library and then block
 * until its ID is recorded. The other waits test a condition over the kept messages, so something
 * that arrived before the call counts too.
 */
#include "MqttProbe.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <algorithm>
#include <cstdlib>

namespace zent::mqtt::testing {
namespace {

constexpr auto kAckWait = std::chrono::seconds(5);

// The C callbacks cannot capture, so the object travels as the user pointer given to
// mosquitto_new.
MqttProbe* Self(void* self) { return static_cast<MqttProbe*>(self); }

}  // namespace

MqttProbe::MqttProbe(int port, const std::string& clientId) {
    mosquitto_lib_init();
    m_client = mosquitto_new(clientId.c_str(), true, this);
    // Has to be set before connecting. Correlation data exists only in MQTT v5.
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_message_v5_callback_set(
        m_client, [](mosquitto*, void* self, const mosquitto_message* message,
                     const mosquitto_property* props) {
            // The library owns the message only for the length of the callback, so everything is
            // copied. The payload has a length and no terminator.
            ProbeMessage received{message->topic,
                                  std::string(static_cast<const char*>(message->payload),
                                              static_cast<std::size_t>(message->payloadlen)),
                                  message->retain, {}};
            void* data = nullptr;
            std::uint16_t length = 0;
            // On success the library allocates a copy that the caller must free. Without the
            // property, Correlation stays empty.
            if (mosquitto_property_read_binary(props, MQTT_PROP_CORRELATION_DATA, &data, &length, false)) {
                received.Correlation.assign(static_cast<const char*>(data), length);
                std::free(data);
            }
            std::lock_guard lock(Self(self)->m_mutex);
            Self(self)->m_messages.push_back(std::move(received));
            Self(self)->m_changed.notify_all();
        });
    // For QoS 1 this fires when the broker has acknowledged the message, not when it was sent.
    mosquitto_publish_callback_set(m_client, [](mosquitto*, void* self, int mid) { Self(self)->Acknowledged(mid); });
    mosquitto_subscribe_callback_set(m_client, [](mosquitto*, void* self, int mid, int, const int*) {
        Self(self)->Acknowledged(mid);
    });
    // The callbacks are already in place, because messages may arrive as soon as the thread
    // starts.
    m_connected = mosquitto_connect(m_client, "127.0.0.1", port, 30) == MOSQ_ERR_SUCCESS &&
                  mosquitto_loop_start(m_client) == MOSQ_ERR_SUCCESS;
}

// Disconnecting first lets the network thread finish; loop_stop without force then waits for it.
// The callbacks use this object's members, so the thread must end before they go.
MqttProbe::~MqttProbe() {
    if (m_connected) {
        mosquitto_disconnect(m_client);
        mosquitto_loop_stop(m_client, false);
    }
    mosquitto_destroy(m_client);
    mosquitto_lib_cleanup();
}

void MqttProbe::Acknowledged(int mid) {
    std::lock_guard lock(m_mutex);
    // IDs are kept rather than flagged, since the acknowledgement can come before the caller
    // starts to wait.
    m_acknowledged.push_back(mid);
    m_changed.notify_all();
}

bool MqttProbe::WaitAcknowledged(int mid) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, kAckWait, [&] {
        return std::find(m_acknowledged.begin(), m_acknowledged.end(), mid) != m_acknowledged.end();
    });
}

bool MqttProbe::Subscribe(const std::string& filter) {
    int mid = 0;
    if (mosquitto_subscribe(m_client, &mid, filter.c_str(), 1) != MOSQ_ERR_SUCCESS) return false;
    return WaitAcknowledged(mid);
}

bool MqttProbe::Publish(const std::string& topic, const std::string& payload, bool retain,
                        const std::string& correlation) {
    mosquitto_property* props = nullptr;
    if (!correlation.empty())
        mosquitto_property_add_binary(&props, MQTT_PROP_CORRELATION_DATA, correlation.data(),
                                      static_cast<std::uint16_t>(correlation.size()));
    int mid = 0;
    const int rc = mosquitto_publish_v5(m_client, &mid, topic.c_str(), static_cast<int>(payload.size()),
                                        payload.data(), 1, retain, props);
    // The library made its own copy, so the list is freed whether or not publishing succeeded.
    mosquitto_property_free_all(&props);
    return rc == MOSQ_ERR_SUCCESS && WaitAcknowledged(mid);
}

std::vector<ProbeMessage> MqttProbe::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<ProbeMessage> MqttProbe::On(const std::string& topic) const {
    std::vector<ProbeMessage> found;
    // Works on a snapshot. Taking the lock here as well would deadlock, because Messages() locks
    // the same non-recursive mutex.
    for (const ProbeMessage& message : Messages())
        if (message.Topic == topic) found.push_back(message);
    return found;
}

void MqttProbe::Clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
}

// The predicate runs with the mutex held, so match must not call back into the probe. Call Clear()
// first when only a later message should count.
std::optional<ProbeMessage> MqttProbe::WaitFor(const std::function<bool(const ProbeMessage&)>& match,
                                               std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    std::optional<ProbeMessage> found;
    m_changed.wait_for(lock, timeout, [&] {
        const auto it = std::find_if(m_messages.begin(), m_messages.end(), match);
        if (it != m_messages.end()) found = *it;
        return found.has_value();
    });
    return found;
}

bool MqttProbe::WaitForCount(const std::function<bool(const ProbeMessage&)>& match,
                             std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] {
        // Counts everything kept since the last Clear(), not just what arrives during the wait.
        return static_cast<std::size_t>(std::count_if(m_messages.begin(), m_messages.end(), match)) >= count;
    });
}

std::optional<ProbeMessage> MqttProbe::WaitOn(const std::string& topic,
                                              std::chrono::milliseconds timeout) {
    return WaitFor([&](const ProbeMessage& m) { return m.Topic == topic; }, timeout);
}

}  // namespace zent::mqtt::testing
