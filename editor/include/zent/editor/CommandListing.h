// The command names stored in one protocol section of the configuration text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zent::engine { class ZentMod; }

namespace zent::editor {

// The names of the command lines of the section "[protocol]" (letter case ignored), in file
// order: for each ',' between the header and the next section's '[' (one that starts a line),
// the rest of its line, trimmed.
// Empty when the section is missing.
std::vector<std::string> ListCommands(std::string_view configText, const std::string& protocol);

}  // namespace zent::editor
