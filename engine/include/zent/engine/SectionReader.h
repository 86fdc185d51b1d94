// Reading a protocol section of the configuration text: where it ends and which commands it
// holds, in the engine's 1-based positions.
#pragma once

#include <optional>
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

// The 1-based position of the "G" that starts the command line named command (trimmed,
// letter case ignored) in the section "[protocol]"; 0 when the section or the command is
// missing.
Position CommandLineStart(std::string_view configText, const std::string& protocol,
                          std::string_view command);

// The name of the first command line in the whole text whose code is exactly code (letter
// case ignored), or std::nullopt: a code that only begins a longer stored code is not it.
std::optional<std::string> CommandNamedByCode(std::string_view configText, std::string_view code);

}  // namespace zent::engine
