/*
 * Turns the host's command-line options into MqttSettings, checking them on the way. The first
 * unusable option throws std::invalid_argument naming its flag, so a caller gets complete settings
 * or none.
 */
#include "zent/mqtt/MqttHostSettings.h"

#include <unistd.h>

#include <climits>
#include <stdexcept>

#include "zent/mqtt/MqttText.h"

namespace zent::mqtt {

MqttSettings SettingsFromOptions(const hosting::MqttHostOptions& options,
                                 const std::string& hostName) {
    MqttSettings settings;
    const auto broker = ParseBrokerUrl(options.Url);
    if (!broker) throw std::invalid_argument("--mqtt takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT], not " + options.Url);
    settings.Broker = *broker;
    // A CA file has no effect on a plain connection, so it is refused rather than silently
    // ignored.
    if (options.CaFile && !broker->Tls) throw std::invalid_argument("--mqtt-ca needs an mqtts:// broker");
    settings.CaFile = options.CaFile;
    settings.User = options.User;
    if (options.PasswordFile) {
        std::string problem;
        const auto password = ReadPasswordFile(*options.PasswordFile, problem);
        if (!password) throw std::invalid_argument("--mqtt-password-file: " + problem);
        settings.Password = *password;
    }
    // A derived name passes the check below, because NodeFromHostName drops unfit characters
    // ("living.room" gives "livingroom") and falls back to "zent". The check can thus fail just
    // for a node given by option.
    settings.Node = options.Node.empty() ? NodeFromHostName(hostName) : options.Node;
    if (!IsDiscoveryId(settings.Node))
        throw std::invalid_argument("--mqtt-node takes letters, digits, _ and -, not " + settings.Node);
    if (!IsTopicPrefix(options.Prefix))
        throw std::invalid_argument("--mqtt-prefix takes a topic without +, # or empty levels, not " + options.Prefix);
    settings.Prefix = options.Prefix;
    settings.Discovery = options.Discovery;
    if (!IsTopicPrefix(options.DiscoveryPrefix))
        throw std::invalid_argument("--discovery-prefix takes a topic without +, # or empty levels, not " +
                                    options.DiscoveryPrefix);
    settings.DiscoveryPrefix = options.DiscoveryPrefix;
    return settings;
}

std::string LocalHostName() {
    // The array starts zeroed and its last byte is withheld from gethostname, so even a cut-off
    // name is terminated.
    char name[HOST_NAME_MAX + 1] = {};
    // An empty name is a usable result: SettingsFromOptions then arrives at the node "zent".
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

}  // namespace zent::mqtt
