// Home Assistant's MQTT discovery for one node: a device, a `button` per stored command
// (press = send), an `event` per protocol whose event types are its commands, and a device
// trigger per stored command (a new press, not a held key). Each config is retained at
// DISCOVERY/COMPONENT/NODEID/OBJECTID/config; an empty retained config removes the entity.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "zent/host/CommandStream.h"
#include "zent/mqtt/MqttTopics.h"

namespace zent::mqtt {

struct DiscoveryConfig {
    std::string Topic;
    std::string Payload;  // JSON
};

struct DiscoveryIdentity {
    std::string DiscoveryPrefix = "homeassistant";
    std::string Prefix = "zent";  // the bridge's own topic prefix
    std::string Node;
    std::string Version;  // the software's version, shown on the device
};

// The node ID in discovery topics and identifiers: the prefix and the node, escaped.
std::string DiscoveryNodeId(const DiscoveryIdentity& identity);
// DISCOVERY/+/NODEID/+/config: every config this node may have published.
std::string DiscoveryConfigFilter(const DiscoveryIdentity& identity);
// DISCOVERY/status: Home Assistant says "online" when it (re)starts.
std::string DiscoveryStatusTopic(const DiscoveryIdentity& identity);

DiscoveryConfig ButtonConfig(const DiscoveryIdentity& identity, const MqttTopics& topics,
                             const std::string& protocol, const std::string& command);
DiscoveryConfig EventConfig(const DiscoveryIdentity& identity, const MqttTopics& topics,
                            const host::StoredProtocol& protocol);
DiscoveryConfig TriggerConfig(const DiscoveryIdentity& identity, const MqttTopics& topics,
                              const std::string& protocol, const std::string& command);

// Every config for these stored commands, in a stable order.
std::vector<DiscoveryConfig> DiscoveryConfigs(const DiscoveryIdentity& identity,
                                              const MqttTopics& topics,
                                              const std::vector<host::StoredProtocol>& protocols);

// Which configs are out on the broker and which must be cleared. Thread-safe: the configs
// are planned on the command thread while the broker's retained configs arrive on the
// connection's.
class DiscoveryState {
public:
    struct Changes {
        std::vector<DiscoveryConfig> Publish;  // new or changed (all of them when forced)
        std::vector<std::string> Clear;        // topics to empty
    };
    // The configs as they are now. forced: publish every config again.
    Changes Plan(const std::vector<DiscoveryConfig>& configs, bool forced);
    // A retained config of this node found on the broker; true when nothing stands behind it
    // any more, so it must be cleared. Before the first plan it is kept for that plan.
    bool FoundRetained(const std::string& topic);

private:
    std::mutex m_mutex;
    bool m_planned = false;
    std::map<std::string, std::string> m_published;  // topic -> payload
    std::set<std::string> m_found;                   // retained before the first plan
};

}  // namespace zent::mqtt
