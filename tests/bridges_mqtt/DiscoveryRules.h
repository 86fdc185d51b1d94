// What Home Assistant's MQTT discovery requires of a config, by component, to check the
// bridge's configs against: its topic's shape, the device, availability, and the fields each
// component cannot do without.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zent::mqtt::testing {

// The problems found; empty when the config is one Home Assistant takes.
std::vector<std::string> DiscoveryProblems(const std::string& topic, const nlohmann::json& config);

}  // namespace zent::mqtt::testing
