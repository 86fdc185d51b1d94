// The host's options for its lircd-compatible socket (off unless a path or a port is given):
//   --lircd PATH             the Unix socket LIRC clients connect to
//   --lircd-mode MODE        its permission bits in octal (default 0660: the user and group)
//   --lircd-listen ADDR:PORT also a TCP port, on a loopback address only
//   --lircd-simulate         allow the SIMULATE command
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "zent/hosting/WebSecurity.h"

namespace zent::hosting {

// Only the user and the group reach the socket unless told otherwise.
inline constexpr unsigned kDefaultLircdSocketMode = 0660;

struct LircdOptions {
    std::optional<std::filesystem::path> SocketPath;
    unsigned SocketMode = kDefaultLircdSocketMode;
    std::optional<ListenAddress> Listen;
    bool Simulate = false;

    bool Enabled() const { return SocketPath || Listen; }
};

// Reads the option at arguments[i] (and its value, moving i past it) when it is one of the
// above; false when it is none of them. Throws std::invalid_argument when its value is wrong.
bool ReadLircdOption(const std::vector<std::string>& arguments, std::size_t& i, LircdOptions& options);

}  // namespace zent::hosting
