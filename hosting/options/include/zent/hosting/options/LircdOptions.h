// The host's options for its lircd-compatible socket (off unless a path or a port is given):
//   --lircd PATH             the Unix socket LIRC clients connect to
//   --lircd-mode MODE        its permission bits in octal (default 0660: the user and group)
//   --lircd-listen ADDR:PORT also a TCP port, on a loopback address only
//   --lircd-simulate         allow the SIMULATE command
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "zent/hosting/web/WebSecurity.h"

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

// Reads the option named `option` when it is one of the above (value gives its value, on
// whether a switch is on); false when it is none of them. Throws std::invalid_argument when
// its value is wrong.
bool ReadLircdOption(const std::string& option, const std::function<const std::string&()>& value,
                     const std::function<bool()>& on, LircdOptions& options);

}  // namespace zent::hosting
