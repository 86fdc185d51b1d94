// The receive monitor's own search for a decoded code among the stored commands: the
// protocol section and command name that hold it, the way the monitor finds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zent::input {

struct ReceivedCommand {
    std::string Protocol;
    std::string Command;

    // The event table's name for it: protocol, "&", command.
    std::string Reference() const { return Protocol + "&" + Command; }
};

// A code ending this early lies in the head of the file, never in a command line.
inline constexpr int kEarliestReceivedCodeEnd = 100;

// The first stored command line "G<code>,<name>" (the whole code, letter case ignored) whose
// code ends after the first 100 characters, named by the section header before it. Nothing
// for a code not stored, one in [General], and an empty protocol or command name.
std::optional<ReceivedCommand> FindReceivedCommand(std::string_view configText,
                                                   const std::string& code);

}  // namespace zent::input
