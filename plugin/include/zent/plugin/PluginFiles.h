// Where a plug-in's files lie: beside its library file.
#pragma once

#include <filesystem>
#include <string>

namespace zent::plugin {

// The folder, the platform's separator and the file name, as text.
std::string FileInFolder(const std::filesystem::path& folder, const std::string& fileName);

}  // namespace zent::plugin
