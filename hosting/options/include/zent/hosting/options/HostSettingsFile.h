// The host's settings file, DIR/host.conf: one "key=value" a line, each key the name of a
// command-line option without its "--" ("log-capacity=5000", "headless=true"). Empty lines
// and lines starting with '#' are left out. The command line wins over the file.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "zent/hosting/options/HostOptions.h"

namespace zent::hosting {

inline constexpr const char* kHostSettingsFileName = "host.conf";

// The file's settings as options ("--key=value"), in file order; none when there is no
// file. Throws std::invalid_argument naming the file and line of a line that is not a
// setting, or of a key no option has.
std::vector<std::string> ReadHostSettings(const std::filesystem::path& file);

// The command line with the settings of host.conf in the folder it names (or the default
// one) before it. --init and --help read no settings.
HostOptions ParseHostCommandLine(const std::vector<std::string>& arguments,
                                 const std::map<std::string, std::string>& environment);

}  // namespace zent::hosting
