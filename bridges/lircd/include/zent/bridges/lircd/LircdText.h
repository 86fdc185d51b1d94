// What the socket writes: the reply frame every command gets, the line every client gets for a
// received key, and the notice of a configuration reload. Pure text, no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zent::bridges::lircd {

// BEGIN, the echo, SUCCESS or ERROR, then (when data is not empty) DATA, the line count and
// the lines, and END; every line ends with '\n'.
std::string FrameReply(const std::string& echo, bool success, const std::vector<std::string>& data);
// An error reply carrying one line of message.
std::string FrameError(const std::string& echo, const std::string& message);

// "%016llx %02x button remote\n", the form every LIRC client reads.
std::string BroadcastLine(std::uint64_t code, std::uint32_t repeat, const std::string& button,
                          const std::string& remote);

// BEGIN, SIGHUP, END: the configuration was reloaded.
std::string SighupNotice();

// A stored code ("G" and its data bits, most significant first) as a number: the last 64
// bits when there are more; 0 when it holds no bits.
std::uint64_t CodeValue(const std::string& storedCode);

// The form a protocol or command name takes on the socket. LIRC clients split lines on
// blanks, so every blank or control byte, and '%' itself, is written as '%' and two upper-case
// hex digits ("Vol Up" is "Vol%20Up", "50%" is "50%25"); every other name is unchanged. A
// client names a command by this same form, and the mapping is one to one.
std::string LircdName(const std::string& name);

// One line of a remote's button list: the code in 16 hex digits, a space, the name.
std::string ButtonLine(std::uint64_t code, const std::string& name);

}  // namespace zent::bridges::lircd
