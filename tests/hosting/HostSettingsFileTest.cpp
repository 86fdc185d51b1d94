// The host's settings file: one key=value a line, every key a command-line option, and the
// command line wins.
#include <gtest/gtest.h>

#include <fstream>

#include "ConfigFixture.h"
#include "zent/hosting/options/HostSettingsFile.h"

namespace zent::hosting {
namespace {

// Checks how the settings file in the plug-in folder and the command line combine into one
// HostOptions. A test writes the file with Write, or leaves it out, then calls Parse, which passes
// the temporary folder as --plugins so that the file there is found. A later Write replaces the
// file, so one test can go through several versions. Wrong input has to surface as
// std::invalid_argument.
class HostSettings : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    void Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Parse reads it; binary mode keeps each \r\n as given.
        std::ofstream(folder.Path() / kHostSettingsFileName, std::ios::binary) << text;
    }
    HostOptions Parse(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--plugins", folder.Path().string()});
        return ParseHostCommandLine(arguments, {});
    }
};

TEST_F(HostSettings, EveryKeyIsAnOptionAndTheCommandLineWins) {
    Write("# the host at home\r\n"
          "log-capacity = 500\r\n"
          "\n"
          "bus-history=2000\n"
          "hold-max-count=7\n"
          "hold-max-ms=1500\n"
          "hold-max-keys=2\n"
          "ui-timeout=300\n"
          "headless=true\n"
          "monitor=false\n"
          "listen=127.0.0.1:9001\n");
    const HostOptions fromFile = Parse({});
    EXPECT_EQ(fromFile.LogCapacity, 500u);
    EXPECT_EQ(fromFile.BusHistory, 2000u);
    EXPECT_EQ(fromFile.HoldMostSends, 7);
    EXPECT_EQ(fromFile.HoldMostMs, 1500);
    EXPECT_EQ(fromFile.HoldMostKeys, 2);
    EXPECT_EQ(fromFile.UiTimeoutMs, 300);
    EXPECT_TRUE(fromFile.Headless);
    EXPECT_FALSE(fromFile.Monitor);
    EXPECT_EQ(fromFile.Listen.Port, 9001);

    // An option may come as two arguments, as one with an equals sign, or as a bare --monitor
    // meaning true. The file said headless=true and monitor=false, so both are turned round here.
    const HostOptions given =
        Parse({"--ui-timeout", "900", "--log-capacity=40", "--headless=false", "--monitor"});
    EXPECT_EQ(given.UiTimeoutMs, 900);
    EXPECT_EQ(given.LogCapacity, 40u);
    EXPECT_FALSE(given.Headless);
    EXPECT_TRUE(given.Monitor);
    EXPECT_EQ(given.HoldMostSends, 7);  // not given: the file's
}

TEST_F(HostSettings, NoFileLeavesTheDefaults) {
    const HostOptions options = Parse({});
    EXPECT_EQ(options.LogCapacity, 10'000u);
    EXPECT_EQ(options.HoldMostSends, 200);
    EXPECT_TRUE(options.Monitor);
}

TEST_F(HostSettings, ALineThatIsNoSettingIsNamedWithItsNumber) {
    // The good first line of the first case shows that correct lines are counted too. A key is
    // looked up as an option, which is why colour is reported as --colour.
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {"log-capacity=5\nnonsense\n", "line 2: not key=value"},
        {"colour=blue\n", "line 1: unknown argument --colour"},
        {"log-capacity=0\n", "line 1: --log-capacity takes entries from 1"},
        {"headless=perhaps\n", "line 1: --headless takes true or false"},
        {"plugins=/elsewhere\n", "line 1: \"plugins\" cannot be set here"},
        {"init=1\n", "line 1: \"init\" cannot be set here"},
        {"--listen=127.0.0.1:1\n", "cannot be set here"},
    };
    for (const auto& c : cases) {
        Write(c.text);
        try {
            Parse({});
            ADD_FAILURE() << c.text << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(kHostSettingsFileName), std::string::npos) << e.what();
        }
    }
}

TEST_F(HostSettings, OptionsThatNeedEachOtherMayComeOnDifferentLinesOrFromTheCommandLine) {
    Write("mqtt=mqtt://127.0.0.1:1883\nmqtt-user=alice\nmqtt-node=hall\n");
    const HostOptions both = Parse({});
    EXPECT_EQ(both.Mqtt.Url, "mqtt://127.0.0.1:1883");
    EXPECT_EQ(both.Mqtt.User, "alice");

    Write("mqtt-user=bob\n");
    // The user comes from the file and the broker from the command line, so the need for a broker
    // is judged on the merged options.
    EXPECT_EQ(Parse({"--mqtt", "mqtt://127.0.0.1:1883"}).Mqtt.User, "bob");
    // Still refused when nothing names the broker.
    EXPECT_THROW(Parse({}), std::invalid_argument);
}

TEST_F(HostSettings, InitAndHelpReadNoSettings) {
    Write("nonsense\n");
    EXPECT_TRUE(ParseHostCommandLine({"--init", folder.Path().string()}, {}).Init);
    EXPECT_TRUE(ParseHostCommandLine({"--plugins", folder.Path().string(), "--help"}, {}).Help);
    // The same file does stop an ordinary parse, so the two calls above passed because they did
    // not read it.
    EXPECT_THROW(Parse({}), std::invalid_argument);
}

}  // namespace
}  // namespace zent::hosting
