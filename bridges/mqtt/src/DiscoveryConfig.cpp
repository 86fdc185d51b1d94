/*
 * Turns the stored commands into discovery configs and works out which of them have to be sent.
 * The builders share one node ID and one device block, and derive each object ID from the escaped
 * names, so a command lands on the same topics every time. The state object compares a full new
 * set with the last one and with the topics found on the broker, and returns what to publish and
 * what to clear. Sending is left to the caller.
 */
#include "zent/mqtt/DiscoveryConfig.h"

#include <nlohmann/json.hpp>

#include "JsonText.h"

#include "zent/mqtt/MqttText.h"

namespace zent::mqtt {
namespace {

using nlohmann::json;

// The send message text a button publishes, the way a person writes it.
std::string Reference(const std::string& protocol, const std::string& command) {
    return protocol + "&" + command;
}

json Device(const DiscoveryIdentity& identity) {
    return json{{"identifiers", json::array({DiscoveryNodeId(identity)})},
                {"name", "Zent " + identity.Node},
                {"manufacturer", "Zent"},
                {"model", "Zent infrared host"},
                {"sw_version", identity.Version}};
}

json Common(const DiscoveryIdentity& identity, const MqttTopics& topics,
            const std::string& objectId) {
    // The object ID alone would be the same on two nodes with the same commands, so the node ID
    // goes in front. The availability fields tie each entity to the node's status topic.
    return json{{"unique_id", DiscoveryNodeId(identity) + "_" + objectId},
                {"device", Device(identity)},
                {"availability_topic", topics.Status()},
                {"payload_available", "online"},
                {"payload_not_available", "offline"}};
}

std::string ConfigTopic(const DiscoveryIdentity& identity, const std::string& component,
                        const std::string& objectId) {
    return identity.DiscoveryPrefix + "/" + component + "/" + DiscoveryNodeId(identity) + "/" +
           objectId + "/config";
}

}  // namespace

std::string DiscoveryNodeId(const DiscoveryIdentity& identity) {
    return EscapeId(identity.Prefix) + "_" + EscapeId(identity.Node);
}

std::string DiscoveryConfigFilter(const DiscoveryIdentity& identity) {
    return identity.DiscoveryPrefix + "/+/" + DiscoveryNodeId(identity) + "/+/config";
}

std::string DiscoveryStatusTopic(const DiscoveryIdentity& identity) {
    return identity.DiscoveryPrefix + "/status";
}

DiscoveryConfig ButtonConfig(const DiscoveryIdentity& identity, const MqttTopics& topics,
                             const std::string& protocol, const std::string& command) {
    // The component is not part of unique_id, so the "send_" here and the "received_" of the
    // events keep the two kinds apart. Protocol "TV" with command "Vol+" gives "send_TV_26Vol_2B".
    const std::string objectId = "send_" + EscapeId(Reference(protocol, command));
    json config = Common(identity, topics, objectId);
    config["name"] = protocol + " " + command;
    config["command_topic"] = topics.Send();
    config["payload_press"] = Reference(protocol, command);
    config["qos"] = 1;
    return {ConfigTopic(identity, "button", objectId), JsonText(config)};
}

DiscoveryConfig EventConfig(const DiscoveryIdentity& identity, const MqttTopics& topics,
                            const host::StoredProtocol& protocol) {
    const std::string objectId = "received_" + EscapeId(protocol.Name);
    json config = Common(identity, topics, objectId);
    json types = json::array();
    // Names go in unescaped, because they have to equal the event_type value in the messages on
    // the state topic.
    for (const host::StoredCommand& command : protocol.Commands) types.push_back(command.Name);
    config["name"] = protocol.Name + " received";
    config["state_topic"] = topics.Event(protocol.Name);
    config["event_types"] = types;
    return {ConfigTopic(identity, "event", objectId), JsonText(config)};
}

DiscoveryConfig TriggerConfig(const DiscoveryIdentity& identity, const MqttTopics& topics,
                              const std::string& protocol, const std::string& command) {
    const std::string objectId = "pressed_" + EscapeId(Reference(protocol, command));
    // Built without Common, since this is a trigger of the device and not an entity; the device
    // block alone ties it to the node. With a hold of 0 the template yields the command's name,
    // which matches the payload below; with a hold of 2 it yields empty text and nothing fires.
    json config{{"automation_type", "trigger"},
                {"topic", topics.Event(protocol)},
                // A new press only: a held key repeats with a hold count above 0.
                {"value_template",
                 "{{ value_json.event_type if value_json.hold == 0 else '' }}"},
                {"payload", command},
                {"type", "button_short_press"},
                {"subtype", Reference(protocol, command)},
                {"device", Device(identity)}};
    return {ConfigTopic(identity, "device_automation", objectId), JsonText(config)};
}

std::vector<DiscoveryConfig> DiscoveryConfigs(const DiscoveryIdentity& identity,
                                              const MqttTopics& topics,
                                              const std::vector<host::StoredProtocol>& protocols) {
    std::vector<DiscoveryConfig> configs;
    for (const host::StoredProtocol& protocol : protocols) {
        // An event entity needs at least one event type.
        if (!protocol.Commands.empty()) configs.push_back(EventConfig(identity, topics, protocol));
        for (const host::StoredCommand& command : protocol.Commands) {
            configs.push_back(ButtonConfig(identity, topics, protocol.Name, command.Name));
            configs.push_back(TriggerConfig(identity, topics, protocol.Name, command.Name));
        }
    }
    return configs;
}

// The configs must be the complete set, since a recorded topic absent from them is cleared. With A
// and B recorded, a call with a changed A and a new C publishes A and C and clears B.
DiscoveryState::Changes DiscoveryState::Plan(const std::vector<DiscoveryConfig>& configs,
                                             bool forced) {
    std::lock_guard lock(m_mutex);
    Changes changes;
    std::map<std::string, std::string> now;
    for (const DiscoveryConfig& config : configs) {
        now[config.Topic] = config.Payload;
        const auto before = m_published.find(config.Topic);
        if (forced || before == m_published.end() || before->second != config.Payload)
            changes.Publish.push_back(config);
    }
    for (const auto& [topic, payload] : m_published)
        if (now.count(topic) == 0) changes.Clear.push_back(topic);
    // Only the first plan finds anything here, as later finds are answered directly by
    // FoundRetained. Topics already in m_published are passed over so that none is cleared twice.
    for (const std::string& topic : m_found)
        if (now.count(topic) == 0 && m_published.count(topic) == 0) changes.Clear.push_back(topic);
    m_found.clear();
    // The new set counts as published before the caller has sent it, so after a lost connection
    // only a forced plan sends unchanged configs again.
    m_published = std::move(now);
    m_planned = true;
    return changes;
}

bool DiscoveryState::FoundRetained(const std::string& topic) {
    std::lock_guard lock(m_mutex);
    // Nothing is recorded yet, so an answer now would condemn configs that the first plan is about
    // to confirm.
    if (!m_planned) {
        m_found.insert(topic);
        return false;
    }
    return m_published.count(topic) == 0;
}

}  // namespace zent::mqtt
