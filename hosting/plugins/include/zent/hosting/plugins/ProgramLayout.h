// Where the host program's own files lie. An installed host is PREFIX/bin/zent-host beside
// PREFIX/lib/zent (the plug-ins and the libraries they share, found by their RUNPATH) and
// PREFIX/share/zent (the default data): the plug-ins are loaded from the library folder,
// their files are in the data folder, and the install step copies no library, so an
// upgrade of the programs needs no new install step. A host run from its build tree copies
// the libraries into the data folder and loads them from there.
#pragma once

#include <filesystem>
#include <optional>

#include "zent/hosting/plugins/Install.h"

namespace zent::hosting {

struct ProgramLayout {
    std::filesystem::path LibraryFolder;  // empty: the plug-ins lie in the data folder
    InstallSources Install;               // what the install step takes
};

inline constexpr const char* kPrivateLibraryFolder = "lib/zent";
inline constexpr const char* kSharedDataFolder = "share/zent";

// The installed layout around programFolder (PREFIX/bin), or nullopt when the plug-ins are
// not in PREFIX/lib/zent.
std::optional<ProgramLayout> InstalledLayout(const std::filesystem::path& programFolder);

// The folder of the running program; empty when the system does not say.
std::filesystem::path RunningProgramFolder();

}  // namespace zent::hosting
