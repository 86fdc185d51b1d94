// Reading a protocol section of the configuration text: where it ends and which commands it
// holds, in the engine's 1-based positions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zent/engine/ConfigText.h"

namespace zent::engine {

// The position of the '[' that opens the next section at or after from, 0 when none
// follows. Only a '[' that starts a line opens a section: a description may hold brackets.
Position SectionEnd(std::string_view configText, Position from);

// The names of the command lines of the section "[protocol]" (letter case ignored), in file
// order: for each ',' between the header and the next section, the rest of its line,
// trimmed. Empty when the section is missing, and when no section follows it (its command
// lines then have no end).
std::vector<std::string> ListCommands(std::string_view configText, const std::string& protocol);

// The stored code ("G" and the bits) of the command line named command (trimmed, letter case
// ignored) in the section "[protocol]"; empty when the section or the command is missing.
std::string StoredCodeOf(std::string_view configText, const std::string& protocol,
                         std::string_view command);

}  // namespace zent::engine
