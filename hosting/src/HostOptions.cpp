#include "zent/hosting/HostOptions.h"

#include <charconv>
#include <stdexcept>

namespace zent::hosting {
namespace {

// An unset variable and an empty one look the same to the callers, which treat both as not given.
std::string Lookup(const std::map<std::string, std::string>& environment, const std::string& name) {
    const auto found = environment.find(name);
    return found == environment.end() ? std::string() : found->second;
}

int TimeoutValue(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 600'000)
        throw std::invalid_argument("--ui-timeout takes milliseconds from 1 to 600000");
    return value;
}

}  // namespace

const char* HostUsage() {
    return "usage: zent-host [--plugins DIR] [--listen ADDR:PORT] [--driver sim|tty|lirc[:DEVICE]]\n"
           "                 [--port-map FILE] [--headless] [--token-file FILE] [--no-monitor]\n"
           "                 [--ui-timeout MS]\n"
           "       zent-host --init [DIR]\n"
           "Loads InputZent and OutputZent with their files in the data folder DIR (default:\n"
           "$XDG_DATA_HOME/zent), shows them in a window (or without one: --headless, or when\n"
           "there is no display) and serves their pages on ADDR:PORT (default 127.0.0.1:8080).\n"
           "An installed host loads the plug-ins from PREFIX/lib/zent beside its PREFIX/bin; one\n"
           "run from its build tree loads them from DIR. An address that is not loopback\n"
           "needs --token-file, holding the access token each request must carry.\n"
           "--driver sim (the default) is the simulated interface; tty is a serial receiver and\n"
           "transmitter, COM n being /dev/ttyS<n-1> unless the port map (--port-map, or\n"
           "DIR/ports.txt) names another device (\"COM 3 = /dev/ttyUSB0\"); lirc is the kernel\n"
           "infrared device /dev/lirc0 (lirc:/dev/lirc1 for another).\n"
           "--init puts tovrel.cfg, both databases, the icons and the help page into DIR\n"
           "without overwriting any file a person may have changed (and, from a build tree,\n"
           "the plug-ins, replacing older copies).\n"
           "MQTT: [--mqtt URL [--mqtt-ca FILE] [--mqtt-user NAME --mqtt-password-file FILE]\n"
           "       [--mqtt-node ID] [--mqtt-prefix P] [--no-discovery] [--discovery-prefix P]]\n";
}

// With HOME as /home/user and no usable XDG_DATA_HOME the result is /home/user/.local/share/zent.
// An empty path means that neither variable helped, and the caller must deal with it.
std::filesystem::path DefaultDataFolder(const std::map<std::string, std::string>& environment) {
    const std::string xdg = Lookup(environment, "XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (!xdg.empty() && xdg.front() == '/') return std::filesystem::path(xdg) / "zent";
    const std::string home = Lookup(environment, "HOME");
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "zent";
    return {};
}

HostOptions ParseHostOptions(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment) {
    HostOptions options;
    std::optional<std::filesystem::path> folder;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw std::invalid_argument(a + " needs a value");
            return arguments[++i];
        };
        if (a == "--help" || a == "-h") options.Help = true;
        else if (a == "--plugins") folder = value();
        else if (a == "--listen") {
            const std::string& text = value();
            const auto listen = ParseListenAddress(text);
            if (!listen) throw std::invalid_argument("--listen takes ADDR:PORT, not " + text);
            options.Listen = *listen;
        } else if (a == "--driver") options.Driver = value();
        else if (a == "--port-map") options.PortMapFile = value();
        else if (a == "--headless") options.Headless = true;
        else if (a == "--token-file") options.TokenFile = value();
        else if (a == "--no-monitor") options.Monitor = false;
        else if (a == "--ui-timeout") options.UiTimeoutMs = TimeoutValue(value());
        else if (TakeMqttOption(a, value, options.Mqtt)) continue;
        else if (a == "--init") {
            options.Init = true;
            if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) folder = arguments[++i];
        } else {
            throw std::invalid_argument("unknown argument " + a);
        }
    }
    CheckMqttOptions(options.Mqtt);
    options.PluginFolder = folder ? *folder : DefaultDataFolder(environment);
    if (options.PluginFolder.empty() && !options.Help)
        throw std::invalid_argument("no folder given and neither XDG_DATA_HOME nor HOME is set");
    return options;
}

}  // namespace zent::hosting
