/*
 * Checks one discovery config against the rules the tests hold it to and collects each problem as
 * text, so one run can report several; an empty list means it passed. The topic is split first,
 * because its second level names the component and so decides which fields are required. A
 * malformed topic or a payload that is no object ends the check early, since later steps depend on
 * both.
 */
#include "DiscoveryRules.h"

#include <sstream>

#include "zent/mqtt/MqttText.h"

namespace zent::mqtt::testing {
namespace {

using nlohmann::json;

std::vector<std::string> Levels(const std::string& topic) {
    std::vector<std::string> levels;
    std::stringstream in(topic);
    // getline yields no empty level after a trailing slash, so "a/b/" gives two levels, while "/a"
    // gives an empty one and then "a".
    for (std::string level; std::getline(in, level, '/');) levels.push_back(level);
    return levels;
}

void RequireText(const json& config, const char* key, std::vector<std::string>& problems) {
    // The order matters: looking up a missing key in a const json object is undefined, so contains
    // has to come first.
    if (!config.contains(key) || !config[key].is_string() || config[key].get<std::string>().empty())
        problems.push_back(std::string("no ") + key);
}

void CheckDevice(const json& config, std::vector<std::string>& problems) {
    if (!config.contains("device") || !config["device"].is_object()) {
        problems.push_back("no device");
        // The checks below look up keys in device, which needs an object.
        return;
    }
    const json& device = config["device"];
    if (!device.contains("identifiers") || !device["identifiers"].is_array() ||
        device["identifiers"].empty())
        problems.push_back("device without identifiers");
    for (const char* key : {"name", "manufacturer", "model", "sw_version"})
        RequireText(device, key, problems);
}

void CheckEntity(const json& config, std::vector<std::string>& problems) {
    RequireText(config, "unique_id", problems);
    if (config.contains("unique_id") && !IsDiscoveryId(config["unique_id"].get<std::string>()))
        problems.push_back("unique_id outside [A-Za-z0-9_-]");
    RequireText(config, "availability_topic", problems);
    // A missing key falls back to the default, so leaving both out passes and only a differing
    // value is reported.
    const std::string available = config.value("payload_available", "online");
    const std::string notAvailable = config.value("payload_not_available", "offline");
    if (available != "online" || notAvailable != "offline")
        problems.push_back("availability payloads are not online/offline");
}

}  // namespace

std::vector<std::string> DiscoveryProblems(const std::string& topic, const json& config) {
    std::vector<std::string> problems;
    const auto levels = Levels(topic);
    // Five levels are needed before levels[1] to levels[4] may be indexed. The prefix in levels[0]
    // is not checked, so "ha" passes as well as "homeassistant".
    if (levels.size() != 5 || levels[4] != "config") {
        problems.push_back("topic is not PREFIX/COMPONENT/NODE/OBJECT/config");
        return problems;
    }
    if (!IsDiscoveryId(levels[2]) || !IsDiscoveryId(levels[3]))
        problems.push_back("node or object ID outside [A-Za-z0-9_-]");
    if (!config.is_object()) {
        problems.push_back("not a JSON object");
        return problems;
    }
    CheckDevice(config, problems);
    const std::string& component = levels[1];
    if (component == "button") {
        CheckEntity(config, problems);
        RequireText(config, "command_topic", problems);
        RequireText(config, "payload_press", problems);
    } else if (component == "event") {
        CheckEntity(config, problems);
        RequireText(config, "state_topic", problems);
        if (!config.contains("event_types") || !config["event_types"].is_array())
            problems.push_back("no event_types list");
    } else if (component == "device_automation") {
        // Triggers skip CheckEntity, so they need neither unique_id nor availability_topic. A
        // missing automation_type reads as empty text and is reported like a wrong one.
        if (config.value("automation_type", "") != "trigger") problems.push_back("not a trigger");
        for (const char* key : {"topic", "type", "subtype"}) RequireText(config, key, problems);
    } else {
        problems.push_back("unexpected component " + component);
    }
    return problems;
}

}  // namespace zent::mqtt::testing
