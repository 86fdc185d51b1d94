// A running host's options against the ones host.conf gives now: what a reload takes at once
// (the sizes of the log and the bus history, the held-key limits) and what stays as it was
// until the next start (the address, the driver, the outlets, ...: what was opened with them
// is open). Only the settings host.conf can give are compared.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "zent/hosting/options/HostOptions.h"

namespace zent::hosting {

// The options made again as the host was started with them: host.conf read anew, the
// command line still winning. Throws std::invalid_argument when the file is not right.
using OptionsReader = std::function<HostOptions()>;

struct SettingsReload {
    HostOptions Options;               // the running ones, with what takes effect now taken
    std::vector<std::string> Applied;  // "log-capacity=5000", in the order of the usage
    std::vector<std::string> Kept;     // "listen": given another value, applied at the next start
};

SettingsReload ReloadSettings(const HostOptions& running, const HostOptions& fresh);

// The log's line for a reload, e.g. "host.conf read again: log-capacity=5000 applied; kept
// until the next start: listen, driver"; says so when nothing changed.
std::string DescribeReload(const SettingsReload& reload);

}  // namespace zent::hosting
