#include "zent/host/LibraryFolder.h"

#include <dlfcn.h>

#include <system_error>

namespace zent::host {

std::filesystem::path FolderOfCodeAt(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') {
        return {};
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path(info.dli_fname).parent_path() : file.parent_path();
}

}  // namespace zent::host
