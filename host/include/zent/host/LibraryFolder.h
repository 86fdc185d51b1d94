// Where a plug-in library lies, found from the library itself rather than from the working
// directory: its tovrel.cfg, database and icon are beside it.
#pragma once

#include <filesystem>

namespace zent::host {

// The folder of the loaded file (library or program) that holds the code at address; empty
// when the loader knows no such file.
std::filesystem::path FolderOfCodeAt(const void* address);

}  // namespace zent::host
