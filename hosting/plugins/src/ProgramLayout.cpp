#include "zent/hosting/plugins/ProgramLayout.h"

#include <system_error>

#include "zent/hosting/plugins/PluginHost.h"

namespace zent::hosting {
namespace fs = std::filesystem;

std::optional<ProgramLayout> InstalledLayout(const fs::path& programFolder) {
    if (programFolder.empty()) return std::nullopt;
    const fs::path prefix = programFolder.parent_path();
    const fs::path libraries = prefix / kPrivateLibraryFolder;
    std::error_code error;
    const bool hasPlugins = fs::is_regular_file(libraries / kInputLibraryName, error) ||
                            fs::is_regular_file(libraries / kOutputLibraryName, error);
    if (!hasPlugins) return std::nullopt;
    ProgramLayout layout;
    layout.LibraryFolder = libraries;
    layout.Install.DataFolder = prefix / kSharedDataFolder;
    return layout;
}

fs::path RunningProgramFolder() {
    std::error_code error;
    const fs::path program = fs::canonical("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

}  // namespace zent::hosting
