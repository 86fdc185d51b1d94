// A plug-in library's version: major, minor and revision.
#pragma once

#include <string>

namespace zent::plugin {

struct PluginVersion {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};

// The numbers in plain decimal joined by ".", e.g. "1.3.42".
inline std::string VersionText(const PluginVersion& v) {
    return std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." +
           std::to_string(v.Revision);
}

}  // namespace zent::plugin
