/*
 * Parses and prints broker addresses and reads the password from a file. ParseBrokerUrl takes the
 * URL apart from the left, scheme first and then host and port, and yields nothing on the first
 * deviation; DescribeBroker puts the parts back together for messages, without credentials.
 */
#include "zent/mqtt/MqttSettings.h"

#include <charconv>
#include <fstream>

namespace zent::mqtt {
namespace {

// The whole text must be consumed, so "1883x" and "+1883" fail, as do 0 and 65536.
std::optional<int> PortNumber(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// The colon is here for IPv6 addresses. Characters such as @ and / are not, so a URL with a user
// name or a path is refused.
bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '.' || c == '-' || c == '_' || c == ':';
}

}  // namespace

// Schemes are matched in lower case only. Without a port, TLS uses 8883 and a plain address keeps
// the default of BrokerAddress.
std::optional<BrokerAddress> ParseBrokerUrl(std::string_view url) {
    BrokerAddress broker;
    constexpr std::string_view kPlain = "mqtt://";
    constexpr std::string_view kTls = "mqtts://";
    if (url.substr(0, kTls.size()) == kTls) {
        broker.Tls = true;
        broker.Port = 8883;
        url.remove_prefix(kTls.size());
    } else if (url.substr(0, kPlain.size()) == kPlain) {
        url.remove_prefix(kPlain.size());
    } else {
        return std::nullopt;
    }
    if (!url.empty() && url.back() == '/') url.remove_suffix(1);
    std::string_view host = url;
    std::string_view port;
    if (!url.empty() && url.front() == '[') {
        const auto close = url.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // For [::1]:8883 the bracket closes at index 4, giving the host ::1 and the rest :8883.
        // The brackets are not stored.
        host = url.substr(1, close - 1);
        const std::string_view rest = url.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
            if (port.empty()) return std::nullopt;
        }
    } else if (const auto colon = url.rfind(':'); colon != std::string_view::npos) {
        host = url.substr(0, colon);
        port = url.substr(colon + 1);
        // A second colon means an IPv6 address without brackets, where host and port cannot be
        // told apart; a colon with nothing after it is refused as well.
        if (port.empty() || host.find(':') != std::string_view::npos) return std::nullopt;
    }
    if (host.empty()) return std::nullopt;
    for (const char c : host)
        if (!IsHostCharacter(c)) return std::nullopt;
    if (!port.empty()) {
        const auto number = PortNumber(port);
        if (!number) return std::nullopt;
        broker.Port = *number;
    }
    broker.Host = std::string(host);
    return broker;
}

// Uses the first line alone and keeps its spaces, which may belong to the password. On failure,
// problem holds the reason; on success it is left untouched.
std::optional<std::string> ReadPasswordFile(const std::filesystem::path& file,
                                            std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "the password file " + file.string() + " cannot be read";
        return std::nullopt;
    }
    std::string line;
    std::getline(in, line);
    // A file with Windows line endings leaves a carriage return that would otherwise become part
    // of the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
        problem = "the password file " + file.string() + " holds no password on its first line";
        return std::nullopt;
    }
    return line;
}

std::string DescribeBroker(const BrokerAddress& broker) {
    // Brackets go back around a host with colons, so the printed address can be parsed again.
    const bool v6 = broker.Host.find(':') != std::string::npos;
    return std::string(broker.Tls ? "mqtts://" : "mqtt://") + (v6 ? "[" : "") + broker.Host +
           (v6 ? "]" : "") + ":" + std::to_string(broker.Port);
}

}  // namespace zent::mqtt
