#include "zent/hosting/options/MqttHostOptions.h"

#include <stdexcept>

namespace zent::hosting {
namespace {

void Needs(bool given, const char* option, bool present, const char* needed) {
    if (given && !present)
        throw std::invalid_argument(std::string(option) + " needs " + needed);
}

}  // namespace

bool TakeMqttOption(const std::string& name, const std::function<const std::string&()>& value,
                    const std::function<bool()>& on, MqttHostOptions& mqtt) {
    if (name == "--mqtt") mqtt.Url = value();
    else if (name == "--mqtt-ca") mqtt.CaFile = value();
    else if (name == "--mqtt-user") mqtt.User = value();
    else if (name == "--mqtt-password-file") mqtt.PasswordFile = value();
    else if (name == "--mqtt-node") mqtt.Node = value();
    else if (name == "--mqtt-prefix") mqtt.Prefix = value();
    else if (name == "--no-discovery") mqtt.Discovery = !on();
    else if (name == "--discovery") mqtt.Discovery = on();
    else if (name == "--discovery-prefix") mqtt.DiscoveryPrefix = value();
    else return false;
    return true;
}

void CheckMqttOptions(const MqttHostOptions& mqtt) {
    const MqttHostOptions defaults;
    const bool on = !mqtt.Url.empty();
    Needs(mqtt.CaFile.has_value(), "--mqtt-ca", on, "--mqtt");
    Needs(!mqtt.User.empty(), "--mqtt-user", on, "--mqtt");
    Needs(mqtt.PasswordFile.has_value(), "--mqtt-password-file", !mqtt.User.empty(), "--mqtt-user");
    Needs(!mqtt.Node.empty(), "--mqtt-node", on, "--mqtt");
    Needs(mqtt.Prefix != defaults.Prefix, "--mqtt-prefix", on, "--mqtt");
    Needs(!mqtt.Discovery, "--no-discovery", on, "--mqtt");
    Needs(mqtt.DiscoveryPrefix != defaults.DiscoveryPrefix, "--discovery-prefix", on, "--mqtt");
}

}  // namespace zent::hosting
