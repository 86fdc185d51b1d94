// Where a plug-in library lies, found from the library itself rather than from the working
// directory, and where its control's files (tovrel.cfg, database, icon) are.
#pragma once

#include <filesystem>

namespace zent::host {

struct PluginPlatform;

// The folder of the loaded file (library or program) that holds the code at address; empty
// when the loader knows no such file.
std::filesystem::path FolderOfCodeAt(const void* address);

// The folder a control takes its files from: the data folder the host names; without one,
// the folder of the library holding the code at address (the files lie beside it), and when
// the loader knows no such file, the library folder the host names.
std::filesystem::path ControlFilesFolder(const PluginPlatform& platform, const void* address);

}  // namespace zent::host
