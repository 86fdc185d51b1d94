/*
 * Finds the folder of the loaded library containing a given address, and uses it when the platform
 * names no data folder.
 */
#include "zent/host/LibraryFolder.h"

#include <dlfcn.h>

#include <system_error>

#include "zent/host/PluginEntry.h"

namespace zent::host {

std::filesystem::path FolderOfCodeAt(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') {
        return {};
    }
    // With an error code, canonical does not throw; if resolving links fails, the loader's own
    // path is used.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path(info.dli_fname).parent_path() : file.parent_path();
}

std::filesystem::path ControlFilesFolder(const PluginPlatform& platform, const void* address) {
    if (!platform.DataFolder.empty()) return platform.DataFolder;
    std::filesystem::path folder = FolderOfCodeAt(address);
    return folder.empty() ? platform.LibraryFolder : folder;
}

}  // namespace zent::host
