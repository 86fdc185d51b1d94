// The host's MQTT options: the broker, the login, the node's name and topics, and Home
// Assistant discovery. Off unless --mqtt names a broker.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zent::hosting {

struct MqttHostOptions {
    std::string Url;                                    // --mqtt; empty: no bridge
    std::optional<std::filesystem::path> CaFile;        // --mqtt-ca
    std::string User;                                   // --mqtt-user
    std::optional<std::filesystem::path> PasswordFile;  // --mqtt-password-file
    std::string Node;                                   // --mqtt-node; empty: the host name
    std::string Prefix = "zent";                        // --mqtt-prefix
    bool Discovery = true;                              // --no-discovery
    std::string DiscoveryPrefix = "homeassistant";      // --discovery-prefix
};

// Takes the option name (its value from value(), a switch's from on()) when it is one of the
// above; false when it is not an MQTT option.
bool TakeMqttOption(const std::string& name, const std::function<const std::string&()>& value,
                    const std::function<bool()>& on, MqttHostOptions& mqtt);
// Throws std::invalid_argument when options are given that need another one.
void CheckMqttOptions(const MqttHostOptions& mqtt);

}  // namespace zent::hosting
