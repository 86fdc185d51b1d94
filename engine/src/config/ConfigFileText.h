// Reading tovrel.cfg into the text a load keeps.
#pragma once

#include <filesystem>
#include <string>

namespace zent::engine {

// The whole file as a configuration text (CR LF line ends, within the 16-bit limit); raises
// ZentError for a missing, unreadable, binary or oversized file.
std::string ReadConfigFileText(const std::filesystem::path& path);

}  // namespace zent::engine
