// The host program's command line and its default folder.
#include <gtest/gtest.h>

#include <stdexcept>

#include "zent/hosting/DriverChoice.h"
#include "zent/hosting/HostOptions.h"

namespace zent::hosting {
namespace {

const std::map<std::string, std::string> kHome{{"HOME", "/home/ann"}};

TEST(HostOptions, DefaultsToTheUsersDataFolderOnLoopback8080WithTheSimulator) {
    const HostOptions options = ParseHostOptions({}, kHome);
    EXPECT_EQ(options.PluginFolder, "/home/ann/.local/share/zent");
    EXPECT_EQ(options.Listen.Host, "127.0.0.1");
    EXPECT_EQ(options.Listen.Port, 8080);
    EXPECT_EQ(options.Driver, "sim");
    EXPECT_TRUE(options.Monitor);
    EXPECT_FALSE(options.Headless);
    EXPECT_FALSE(options.TokenFile);
}

TEST(HostOptions, XdgDataHomeWinsWhenAbsolute) {
    EXPECT_EQ(DefaultDataFolder({{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}}), "/data/zent");
    EXPECT_EQ(DefaultDataFolder({{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "rel"}}),
              "/home/ann/.local/share/zent");
}

TEST(HostOptions, ReadsEveryOption) {
    const HostOptions options = ParseHostOptions(
        {"--plugins", "/opt/z", "--listen", "0.0.0.0:9000", "--headless", "--token-file", "/t",
         "--no-monitor", "--ui-timeout", "2500", "--driver", "sim"},
        kHome);
    EXPECT_EQ(options.PluginFolder, "/opt/z");
    EXPECT_EQ(options.Listen.Host, "0.0.0.0");
    EXPECT_EQ(options.Listen.Port, 9000);
    EXPECT_TRUE(options.Headless);
    EXPECT_EQ(options.TokenFile, "/t");
    EXPECT_FALSE(options.Monitor);
    EXPECT_EQ(options.UiTimeoutMs, 2500);
}

TEST(HostOptions, InitTakesAnOptionalFolder) {
    EXPECT_EQ(ParseHostOptions({"--init", "/x"}, kHome).PluginFolder, "/x");
    const HostOptions plain = ParseHostOptions({"--init"}, kHome);
    EXPECT_TRUE(plain.Init);
    EXPECT_EQ(plain.PluginFolder, "/home/ann/.local/share/zent");
}

TEST(HostOptions, RefusesWhatItDoesNotKnow) {
    for (const std::vector<std::string>& line :
         std::vector<std::vector<std::string>>{{"--listen", "nowhere"}, {"--listen"}, {"--bogus"},
                                               {"--ui-timeout", "0"}, {"--ui-timeout", "x"}})
        EXPECT_THROW(ParseHostOptions(line, kHome), std::invalid_argument) << line[0];
    EXPECT_THROW(ParseHostOptions({}, {}), std::invalid_argument);  // no HOME, no folder
}

TEST(DriverChoice, OnlyTheSimulatorIsBuiltInSoFar) {
    const ChosenDriver sim = MakeDriver("sim");
    EXPECT_NE(sim.Sim, nullptr);
    for (const char* choice : {"tty", "tty:/dev/ttyS0", "lirc", "lirc:/dev/lirc0"}) {
        try {
            MakeDriver(choice);
            ADD_FAILURE() << choice << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("not supported by this host yet"), std::string::npos);
        }
    }
    EXPECT_THROW(MakeDriver("usb"), std::invalid_argument);
}

}  // namespace
}  // namespace zent::hosting
