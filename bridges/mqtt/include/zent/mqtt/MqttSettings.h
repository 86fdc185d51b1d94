// How the bridge reaches its broker and names itself there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zent::mqtt {

struct BrokerAddress {
    std::string Host;
    int Port = 1883;
    bool Tls = false;
};

// mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] (8883); HOST may be [v6]. nullopt when
// the text is not one of those.
std::optional<BrokerAddress> ParseBrokerUrl(std::string_view url);

struct MqttSettings {
    BrokerAddress Broker;
    std::optional<std::filesystem::path> CaFile;  // mqtts: the authority to trust
    std::string User;                            // empty: no login
    std::string Password;                        // read from a file, never logged
    std::string Node;                            // [A-Za-z0-9_-]
    std::string Prefix = "zent";
    bool Discovery = true;
    std::string DiscoveryPrefix = "homeassistant";
    bool ReportEchoes = false;  // publish our own sends heard back on `received`
    std::string Version;        // shown on the Home Assistant device
};

// The first line of a password file, without its line end. nullopt with problem set when it
// cannot be read or is empty.
std::optional<std::string> ReadPasswordFile(const std::filesystem::path& file,
                                            std::string& problem);

// "mqtt://127.0.0.1:1883" for the log.
std::string DescribeBroker(const BrokerAddress& broker);

}  // namespace zent::mqtt
