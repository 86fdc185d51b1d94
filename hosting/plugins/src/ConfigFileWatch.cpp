#include "zent/hosting/plugins/ConfigFileWatch.h"

#include <sys/stat.h>

namespace zent::hosting {
namespace {

// What tells one content of the file from the next without reading it; empty when it is not
// there.
std::string IdentityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace

std::optional<std::string> ConfigFileWatch::Check() {
    const bool first = !m_looked;
    m_looked = true;
    std::string identity = IdentityOf(m_file);
    const bool present = !identity.empty();
    if (!first && identity != m_identity) m_changed = true;
    m_identity = std::move(identity);
    if (present == m_present.exchange(present) && !first) return std::nullopt;
    if (present) {
        if (first) return std::nullopt;
        return m_file.string() + " is back; the plug-ins read it at their next use";
    }
    if (first) return m_file.string() + " is missing: the plug-ins run without their configuration";
    return m_file.string() + " was removed while the host runs: the plug-ins keep what they read "
                             "and do not write it again until it is back";
}

}  // namespace zent::hosting
