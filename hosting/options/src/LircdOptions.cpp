#include "zent/hosting/options/LircdOptions.h"

#include <stdexcept>

namespace zent::hosting {
namespace {

unsigned ModeValue(const std::string& text) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("01234567") != std::string::npos)
        throw std::invalid_argument("--lircd-mode takes octal permission bits such as 0660, not " + text);
    return static_cast<unsigned>(std::stoul(text, nullptr, 8)) & 0777u;
}

ListenAddress LoopbackAddress(const std::string& text) {
    const auto address = ParseListenAddress(text);
    if (!address) throw std::invalid_argument("--lircd-listen takes ADDR:PORT, not " + text);
    // LIRC clients have no way to carry a token, so nothing but this machine may connect.
    if (!IsLoopback(address->Host))
        throw std::invalid_argument("--lircd-listen takes a loopback address (127.0.0.1, ::1), not " +
                                    address->Host);
    return *address;
}

}  // namespace

bool ReadLircdOption(const std::string& option, const std::function<const std::string&()>& value,
                     const std::function<bool()>& on, LircdOptions& options) {
    if (option == "--lircd") {
        const std::string& path = value();
        if (path.empty()) throw std::invalid_argument("--lircd needs a socket path");
        options.SocketPath = path;
    } else if (option == "--lircd-mode") {
        options.SocketMode = ModeValue(value());
    } else if (option == "--lircd-listen") {
        options.Listen = LoopbackAddress(value());
    } else if (option == "--lircd-simulate") {
        options.Simulate = on();
    } else {
        return false;
    }
    return true;
}

}  // namespace zent::hosting
