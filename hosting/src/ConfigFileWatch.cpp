#include "zent/hosting/ConfigFileWatch.h"

#include <system_error>

namespace zent::hosting {

std::optional<std::string> ConfigFileWatch::Check() {
    std::error_code error;
    const bool present = std::filesystem::exists(m_file, error);
    const bool first = !m_looked;
    m_looked = true;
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
