/*
 * Turns the argument list and the environment into a HostOptions in one pass from left to right.
 * Each argument is split at its "=", matched against the known names, and offered to the lircd and
 * MQTT readers before it is called unknown. The value() and on() helpers hide from these readers
 * whether a value stood inline or in the next argument. The data folder is settled after the loop,
 * and checks that span several options come last, in ParseHostOptions.
 */
#include "zent/hosting/options/HostOptions.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zent::hosting {
namespace {

std::string Lookup(const std::map<std::string, std::string>& environment, const std::string& name) {
    const auto found = environment.find(name);
    // An unset variable and an empty one give the same result, so DefaultDataFolder passes over
    // both alike.
    return found == environment.end() ? std::string() : found->second;
}

// A whole number from lowest to highest for option, or the person is told what it takes.
long long NumberValue(const std::string& option, const std::string& text, long long lowest,
                      long long highest, const char* unit) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three kinds of bad text end here: no digits or a value too large for long long (error is
    // set), trailing characters ("5000x" leaves end at the x), and a number out of range. The
    // bounds are inclusive, and callers choose them to fit the type they cast the result to.
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        throw std::invalid_argument(option + " takes " + unit + " from " + std::to_string(lowest) +
                                    " to " + std::to_string(highest));
    return value;
}

bool SwitchValue(const std::string& option, const std::string& text) {
    // The match is exact, so "True" or "on" throws instead of counting as either state.
    if (text == "true" || text == "yes" || text == "1") return true;
    if (text == "false" || text == "no" || text == "0") return false;
    throw std::invalid_argument(option + " takes true or false, not " + text);
}

// "--name=value" as the name and its value; others as they are, without a value.
std::pair<std::string, std::optional<std::string>> SplitInlineValue(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    // Only the first "=" splits: "--name=a=b" gives "--name" and "a=b", and "--name=" gives an
    // empty value, which is not the same as none. Text without leading dashes stays whole, so a
    // path may contain "=".
    if (argument.rfind("--", 0) != 0 || equals == std::string::npos) return {argument, std::nullopt};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

}  // namespace

const char* HostUsage() {
    // This text is written by hand, defaults included. An option or default changed in the parser
    // or the option structs has to be changed here too.
    return "usage: zent-host [--plugins DIR] [--listen ADDR:PORT] [--driver sim|tty|lirc[:DEVICE]]\n"
           "                 [--port-map FILE] [--headless] [--token-file FILE] [--no-monitor]\n"
           "                 [--ui-timeout MS] [--log-capacity N] [--bus-history N]\n"
           "                 [--hold-max-count N] [--hold-max-ms MS] [--hold-max-keys N]\n"
           "                 [--lircd PATH] [--lircd-mode MODE] [--lircd-listen ADDR:PORT]\n"
           "                 [--lircd-simulate]\n"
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
           "--lircd PATH serves LIRC's clients (irw, irsend, irexec) on a Unix socket at PATH,\n"
           "mode 0660 unless --lircd-mode says otherwise; --lircd-listen adds a TCP port on a\n"
           "loopback address; --lircd-simulate allows their SIMULATE command.\n"
           "DIR/host.conf may set any option but --plugins, --init and --help, one a line as\n"
           "name=value (\"log-capacity=5000\", \"headless=true\"); the command line wins.\n"
           "MQTT: [--mqtt URL [--mqtt-ca FILE] [--mqtt-user NAME --mqtt-password-file FILE]\n"
           "       [--mqtt-node ID] [--mqtt-prefix P] [--no-discovery] [--discovery-prefix P]]\n";
}

std::filesystem::path DefaultDataFolder(const std::map<std::string, std::string>& environment) {
    const std::string xdg = Lookup(environment, "XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (!xdg.empty() && xdg.front() == '/') return std::filesystem::path(xdg) / "zent";
    const std::string home = Lookup(environment, "HOME");
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "zent";
    // The empty path is the signal ReadHostOptions tests for when no folder was named either.
    return {};
}

HostOptions ReadHostOptions(const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment) {
    HostOptions options;
    std::optional<std::filesystem::path> folder;
    // A repeated option overwrites the earlier one. The settings file depends on this: its options
    // are placed before the command line's, so the later ones win.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Named, not bound as a structured binding: lambdas below refer to them.
        const auto split = SplitInlineValue(arguments[i]);
        const auto& a = split.first;
        // A switch reads only this inline part and never the next argument: "--headless=false"
        // turns it off, while "--headless false" turns it on and then fails on "false" as an
        // unknown argument.
        const auto& inlineValue = split.second;
        // Call this once per option, since taking the next argument moves i. For "--driver", "tty"
        // at 0 and 1, i becomes 1 and the loop goes on at 2; "--driver=tty" leaves i alone. The
        // next argument is taken even when it starts with "--".
        auto value = [&]() -> const std::string& {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= arguments.size()) throw std::invalid_argument(a + " needs a value");
            return arguments[++i];
        };
        // A switch is on by its name alone, or as "--name=true|false".
        auto on = [&]() { return !inlineValue || SwitchValue(a, *inlineValue); };
        // Help only sets a flag and the loop goes on, so a wrong option elsewhere on the line
        // still throws.
        if (a == "--help" || a == "-h") options.Help = true;
        else if (a == "--plugins") folder = value();
        else if (a == "--listen") {
            const std::string& text = value();
            const auto listen = ParseListenAddress(text);
            if (!listen) throw std::invalid_argument("--listen takes ADDR:PORT, not " + text);
            options.Listen = *listen;
        } else if (a == "--driver") options.Driver = value();
        else if (a == "--port-map") options.PortMapFile = value();
        else if (a == "--headless") options.Headless = on();
        else if (a == "--token-file") options.TokenFile = value();
        else if (a == "--no-monitor") options.Monitor = !on();
        else if (a == "--monitor") options.Monitor = on();
        else if (a == "--ui-timeout")
            options.UiTimeoutMs = static_cast<int>(NumberValue(a, value(), 1, 600'000, "milliseconds"));
        else if (a == "--log-capacity")
            options.LogCapacity = static_cast<std::size_t>(NumberValue(a, value(), 1, 10'000'000, "entries"));
        else if (a == "--bus-history")
            options.BusHistory = static_cast<std::size_t>(NumberValue(a, value(), 1, 10'000'000, "entries"));
        else if (a == "--hold-max-count")
            options.HoldMostSends = static_cast<int>(NumberValue(a, value(), 1, 100'000, "sends"));
        else if (a == "--hold-max-ms")
            options.HoldMostMs = static_cast<int>(NumberValue(a, value(), 1, 3'600'000, "milliseconds"));
        else if (a == "--hold-max-keys")
            options.HoldMostKeys = static_cast<int>(NumberValue(a, value(), 1, 64, "keys"));
        else if (ReadLircdOption(a, value, on, options.Lircd)) {}
        else if (TakeMqttOption(a, value, on, options.Mqtt)) {}
        else if (a == "--init") {
            options.Init = true;
            // The folder is optional here, so the next argument is taken only if it does not look
            // like an option: "--init /data" uses /data, "--init --headless" keeps the default. It
            // shares its variable with --plugins, and whichever comes last wins.
            if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) folder = arguments[++i];
        } else {
            throw std::invalid_argument("unknown argument " + a);
        }
    }
    options.PluginFolder = folder ? *folder : DefaultDataFolder(environment);
    // Help is let through without a folder, so the usage can be asked for with neither variable
    // set.
    if (options.PluginFolder.empty() && !options.Help)
        throw std::invalid_argument("no folder given and neither XDG_DATA_HOME nor HOME is set");
    return options;
}

HostOptions ParseHostOptions(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment) {
    HostOptions options = ReadHostOptions(arguments, environment);
    // Kept out of ReadHostOptions because the settings file passes its lines through that function
    // one at a time, where an option that needs another would fail.
    CheckMqttOptions(options.Mqtt);
    return options;
}

}  // namespace zent::hosting
