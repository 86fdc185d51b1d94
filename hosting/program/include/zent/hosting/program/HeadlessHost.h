// The host without windows: the plug-ins on a HeadlessLoop, dialogs answered at once, the
// event log printed as it grows. Runs until SIGINT or SIGTERM, then ends in order; SIGHUP
// reloads it (HostRuntime::Reload).
#pragma once

#include <iosfwd>
#include <vector>

#include "zent/hosting/options/HostOptions.h"
#include "zent/hosting/options/SettingsReload.h"
#include "zent/hosting/plugins/HostOutlet.h"

namespace zent::hosting {

// Where the host writes its lines, and whether that stream is the journal.
struct ConsoleStream {
    std::ostream& Stream;
    bool Journal = false;
};

// The program's exit status: 0 after a clean stop, 2 for a choice it cannot serve (driver,
// token file), 1 when the host could not start otherwise. The outlets are made once it runs;
// a reload reads the options through read (empty: the settings stay as they are).
int RunHeadlessHost(const HostOptions& options, ConsoleStream out, ConsoleStream err,
                    const std::vector<OutletMaker>& outlets = {}, OptionsReader read = {});

}  // namespace zent::hosting
