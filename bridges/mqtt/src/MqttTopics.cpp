/*
 * Builds each MQTT topic by adding a suffix to one base that the constructor joins once: prefix
 * "a" and node "b" give "a/b/status".
 */
#include "zent/mqtt/MqttTopics.h"

#include "zent/mqtt/MqttText.h"

namespace zent::mqtt {

MqttTopics::MqttTopics(std::string prefix, std::string node)
    : m_base(std::move(prefix) + "/" + std::move(node)) {}

std::string MqttTopics::Status() const { return m_base + "/status"; }
std::string MqttTopics::Received() const { return m_base + "/received"; }
std::string MqttTopics::ReceivedUnknown() const { return m_base + "/received/unknown"; }
std::string MqttTopics::Input(std::string_view eventId) const {
    // Only the id goes through EscapeId; prefix and node enter as given, so a slash in either adds
    // a topic level.
    return m_base + "/input/" + EscapeId(eventId);
}
std::string MqttTopics::Event(std::string_view protocol) const {
    return m_base + "/event/" + EscapeId(protocol);
}
std::string MqttTopics::Send() const { return m_base + "/send"; }
std::string MqttTopics::Fire() const { return m_base + "/fire"; }
std::string MqttTopics::Result() const { return m_base + "/result"; }

}  // namespace zent::mqtt
