// A reload's settings: what a running host takes from a fresh host.conf at once, what waits
// for its next start, and the log's line about it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zent/hosting/options/HostOptions.h"
#include "zent/hosting/options/SettingsReload.h"

namespace zent::hosting {
namespace {

// Takes the list by value, so the required-looking plug-in folder can go in front without touching
// the case's own list. Both sides of a comparison get the same folder, so it never shows up as a
// difference.
HostOptions OptionsOf(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--plugins", "/data"});
    return ReadHostOptions(arguments, {});
}

struct ReloadCase {
    std::vector<std::string> Fresh;  // the options host.conf and the command line give now
    // "name=value" for each setting taken over, in the order ReloadSettings reports them, not the
    // order given: hold-max-ms, bus-history, hold-max-count come back as bus-history,
    // hold-max-count, hold-max-ms.
    std::vector<std::string> Applied;
    // Names alone, without values; a switch given as --no-monitor is listed as "monitor". The
    // order counts here too, since whole vectors are compared.
    std::vector<std::string> Kept;
};

TEST(SettingsReload, TakesTheLiveSettingsAndNamesTheOthers) {
    const std::vector<ReloadCase> cases{
        {{}, {}, {}},
        {{"--log-capacity=5000", "--hold-max-keys=2"}, {"log-capacity=5000", "hold-max-keys=2"}, {}},
        {{"--hold-max-ms=500", "--bus-history=7", "--hold-max-count=3"},
         {"bus-history=7", "hold-max-count=3", "hold-max-ms=500"}, {}},
        {{"--listen=127.0.0.1:9000", "--driver=tty", "--port-map=/p", "--no-monitor", "--headless"}, {},
         {"listen", "driver", "port-map", "headless", "monitor"}},
        {{"--token-file=/t", "--ui-timeout=5", "--log-capacity=9"}, {"log-capacity=9"},
         {"token-file", "ui-timeout"}},
        {{"--lircd=/run/lircd", "--lircd-mode=0600", "--lircd-simulate", "--lircd-listen=127.0.0.1:8765"},
         {}, {"lircd", "lircd-mode", "lircd-listen", "lircd-simulate"}},
        {{"--mqtt=mqtt://broker", "--mqtt-node=n", "--no-discovery", "--discovery-prefix=ha"}, {},
         {"mqtt", "mqtt-node", "discovery", "discovery-prefix"}},
    };
    // The baseline without extra options. It is const and shared, so no case builds on what an
    // earlier one applied.
    const HostOptions running = OptionsOf({});
    for (const ReloadCase& c : cases) {
        const HostOptions now = OptionsOf(c.Fresh);
        const SettingsReload reload = ReloadSettings(running, now);
        EXPECT_EQ(reload.Applied, c.Applied) << ::testing::PrintToString(c.Fresh);
        EXPECT_EQ(reload.Kept, c.Kept) << ::testing::PrintToString(c.Fresh);
        // What was taken is in the options now; what was kept is still not.
        const SettingsReload again = ReloadSettings(reload.Options, now);
        // With --token-file=/t, --ui-timeout=5 and --log-capacity=9, the first pass applies
        // log-capacity=9; the second finds it equal and applies nothing, yet still names
        // token-file and ui-timeout.
        EXPECT_TRUE(again.Applied.empty()) << ::testing::PrintToString(again.Applied);
        EXPECT_EQ(again.Kept, c.Kept);
    }
}

TEST(SettingsReload, TheLogLineSaysWhatWasAppliedAndWhatWaits) {
    const HostOptions running = OptionsOf({});
    const struct {
        std::vector<std::string> Fresh;
        std::string Line;
    } cases[]{
        {{}, "host.conf read again: no setting changed"},
        {{"--log-capacity=5", "--hold-max-keys=1"},
         "host.conf read again: log-capacity=5, hold-max-keys=1 applied"},
        {{"--listen=127.0.0.1:1", "--no-monitor"},
         "host.conf read again: not applied while the host runs, until its next start: listen, monitor"},
        {{"--bus-history=3", "--driver=tty"},
         "host.conf read again: bus-history=3 applied; not applied while the host runs, until its "
         "next start: driver"},
    };
    // The whole line is compared, so separators count: commas within a group, a semicolon between
    // the applied and the waiting group, and an empty group leaves out its words altogether.
    for (const auto& c : cases)
        EXPECT_EQ(DescribeReload(ReloadSettings(running, OptionsOf(c.Fresh))), c.Line);
}

}  // namespace
}  // namespace zent::hosting
