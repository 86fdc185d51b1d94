// The host program's command line and its default folder.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "ConfigFixture.h"
#include "zent/linux/common/LinuxKavrin.h"
#include "zent/sim/SimKavrin.h"

#include "zent/hosting/options/DriverChoice.h"
#include "zent/hosting/options/HostOptions.h"
#include "zent/hosting/options/HostSettingsFile.h"

namespace zent::hosting {
namespace {

// Stands in for the process environment, so results do not depend on who runs the tests.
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
    // An absolute XDG_DATA_HOME replaces the whole .local/share part, leaving /data/zent. A
    // relative one is ignored, as the XDG rules ask, and HOME decides again.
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
    // The word after --init is taken as the plug-in folder; with nothing after it, the default
    // folder stays.
    EXPECT_EQ(ParseHostOptions({"--init", "/x"}, kHome).PluginFolder, "/x");
    const HostOptions plain = ParseHostOptions({"--init"}, kHome);
    EXPECT_TRUE(plain.Init);
    EXPECT_EQ(plain.PluginFolder, "/home/ann/.local/share/zent");
}

TEST(HostOptions, RefusesWhatItDoesNotKnow) {
    // Covers a listen address without a port, an option missing its value, an unknown option, and
    // time-outs that are zero or not a number.
    for (const std::vector<std::string>& line :
         std::vector<std::vector<std::string>>{{"--listen", "nowhere"}, {"--listen"}, {"--bogus"},
                                               {"--ui-timeout", "0"}, {"--ui-timeout", "x"}})
        EXPECT_THROW(ParseHostOptions(line, kHome), std::invalid_argument) << line[0];
    // The default folder is derived from the environment, so with neither HOME nor --plugins there
    // is nothing to fall back on and parsing fails.
    EXPECT_THROW(ParseHostOptions({}, {}), std::invalid_argument);  // no HOME, no folder
}

TEST(HostOptions, LircdSocketIsOffUnlessAskedForAndListensOnLoopbackOnly) {
    const HostOptions plain = ParseHostOptions({}, kHome);
    EXPECT_FALSE(plain.Lircd.Enabled());
    // The leading zero makes this an octal literal. The option's text is read as octal too, so
    // "0666" must equal 0666u and not decimal 666.
    EXPECT_EQ(plain.Lircd.SocketMode, 0660u);
    const HostOptions options = ParseHostOptions(
        {"--lircd", "/run/lirc/lircd", "--lircd-mode", "0666", "--lircd-listen", "127.0.0.1:8765",
         "--lircd-simulate", "--headless"},
        kHome);
    EXPECT_EQ(options.Lircd.SocketPath, "/run/lirc/lircd");
    EXPECT_EQ(options.Lircd.SocketMode, 0666u);
    ASSERT_TRUE(options.Lircd.Listen);
    EXPECT_EQ(options.Lircd.Listen->Port, 8765);
    EXPECT_TRUE(options.Lircd.Simulate);
    EXPECT_TRUE(options.Headless);
    // The brackets separate an IPv6 address from its port and are not part of the stored host.
    EXPECT_EQ(ParseHostOptions({"--lircd-listen", "[::1]:8765"}, kHome).Lircd.Listen->Host, "::1");
    // "0989" has digits that octal lacks, and "12345" is valid octal but larger than 07777, the
    // highest mode. The addresses are refused for reaching beyond loopback, and "8765" for having
    // no host.
    for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
             {"--lircd"}, {"--lircd", ""}, {"--lircd-mode", "660x"}, {"--lircd-mode", "0989"},
             {"--lircd-mode", "12345"}, {"--lircd-listen", "0.0.0.0:8765"},
             {"--lircd-listen", "192.168.1.2:8765"}, {"--lircd-listen", "8765"}})
        EXPECT_THROW(ParseHostOptions(line, kHome), std::invalid_argument) << line.back();
}

TEST(HostOptions, TheSettingsFileTurnsTheLircdSocketOn) {
    fixture::TempFolder folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the parser opens it.
    std::ofstream(folder.Path() / "host.conf")
        << "lircd=/run/zent/lircd\nlircd-mode=0600\nlircd-simulate=true\n";
    // ParseHostCommandLine is the entry point that also reads host.conf, from the folder given
    // with --plugins; ParseHostOptions above sees just the arguments.
    const HostOptions options = ParseHostCommandLine({"--plugins", folder.Path().string()}, kHome);
    EXPECT_EQ(options.Lircd.SocketPath, "/run/zent/lircd");
    EXPECT_EQ(options.Lircd.SocketMode, 0600u);
    EXPECT_TRUE(options.Lircd.Simulate);
    // The command line wins over the file.
    EXPECT_FALSE(ParseHostCommandLine({"--plugins", folder.Path().string(), "--lircd-simulate=false"}, kHome)
                     .Lircd.Simulate);
    // Opening the file again truncates it, so this is now its sole setting. The loopback rule
    // holds for the file as it does for the option.
    std::ofstream(folder.Path() / "host.conf") << "lircd-listen=0.0.0.0:8765\n";
    EXPECT_THROW(ParseHostCommandLine({"--plugins", folder.Path().string()}, kHome), std::invalid_argument);
}

TEST(HostOptions, PortMapIsOptional) {
    EXPECT_FALSE(ParseHostOptions({}, kHome).PortMapFile);
    EXPECT_EQ(ParseHostOptions({"--driver", "tty", "--port-map", "/etc/z/ports"}, kHome).PortMapFile,
              "/etc/z/ports");
    EXPECT_THROW(ParseHostOptions({"--port-map"}, kHome), std::invalid_argument);
}

TEST(DriverChoice, TheSimulatorLoopsInRealTime) {
    const ChosenDriver sim = MakeDriver("sim");
    EXPECT_NE(sim.Sim, nullptr);
    EXPECT_EQ(sim.Hardware, nullptr);
    // Sim and Hardware are plain views of the object that Driver owns. The cast compares both as
    // the base type, so the check is about being the same object.
    EXPECT_EQ(sim.Driver.get(), static_cast<driver::Kavrin*>(sim.Sim));
}

// A serial port is not opened before a plug-in asks for it, so the choice itself succeeds
// on a machine without one; the mapped device is the one then tried.
TEST(DriverChoice, SerialDriverTriesTheMappedDeviceWhenAPortIsOpened) {
    fixture::TempFolder folder;
    const std::filesystem::path map = folder.Path() / "ports.txt";
    // The device path lies in the fresh temporary folder, so it cannot exist on the machine
    // running the test.
    std::ofstream(map) << "# the adapter\nCOM 3 = " << (folder.Path() / "no-such-tty").string() << "\n";
    const ChosenDriver tty = MakeDriver("tty", map);
    ASSERT_NE(tty.Hardware, nullptr);
    EXPECT_EQ(tty.Sim, nullptr);
    // A result of 1 would mean the port opened. The error text must then name the mapped path,
    // which shows that the map was used and not some default device for COM 3.
    EXPECT_NE(tty.Driver->OpenCom(3), 1);
    EXPECT_NE(tty.Hardware->LastError().find("no-such-tty"), std::string::npos) << tty.Hardware->LastError();
    EXPECT_NE(tty.Hardware->LastError().find("No such file or directory"), std::string::npos);
}

TEST(DriverChoice, RefusesWhatCannotBeServedSayingWhy) {
    fixture::TempFolder folder;
    const std::filesystem::path badMap = folder.Path() / "bad-ports.txt";
    std::ofstream(badMap) << "COM 3 = /dev/ttyUSB0\nCOM 3 = /dev/ttyUSB1\n";
    const std::string missingDevice = (folder.Path() / "lirc9").string();
    struct Case {
        std::string Choice;
        std::optional<std::filesystem::path> PortMap;
        std::string Says;
    };
    // The cases run from a bad name to a bad file: an unknown driver, a device path without its
    // leading slash, a device that is absent, a folder given as a device, and port maps that are
    // malformed or absent. Says is a fragment, so the rest of the message may change freely.
    const std::vector<Case> cases{
        {"usb", std::nullopt, "unknown driver"},
        {"lirc:dev/lirc1", std::nullopt, "absolute path"},
        {"lirc:" + missingDevice, std::nullopt, "cannot open " + missingDevice + ": No such file or directory"},
        {"lirc:" + folder.Path().string(), std::nullopt, folder.Path().string()},
        {"tty", badMap, "line 2"},
        {"tty", folder.Path() / "absent.txt", "cannot be read"},
    };
    for (const Case& c : cases) {
        // EXPECT_THROW would check the type alone; catching the exception lets the test read its
        // message. An exception of another type is not caught here and fails the test.
        try {
            MakeDriver(c.Choice, c.PortMap);
            ADD_FAILURE() << c.Choice << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << c.Choice << ": " << e.what();
        }
    }
}

TEST(HostOptions, MqttIsOffUnlessABrokerIsNamed) {
    EXPECT_TRUE(ParseHostOptions({}, kHome).Mqtt.Url.empty());
    const HostOptions options = ParseHostOptions(
        {"--mqtt", "mqtt://127.0.0.1:1883", "--mqtt-node", "room-a", "--no-discovery", "--headless"}, kHome);
    EXPECT_EQ(options.Mqtt.Url, "mqtt://127.0.0.1:1883");
    EXPECT_EQ(options.Mqtt.Node, "room-a");
    EXPECT_FALSE(options.Mqtt.Discovery);
    EXPECT_TRUE(options.Headless);
    // "=false" on a negative switch leaves discovery on.
    EXPECT_TRUE(ParseHostOptions({"--mqtt=mqtt://h", "--no-discovery=false"}, kHome).Mqtt.Discovery);
    // --no-discovery is refused without a broker, since it would have nothing to act on.
    EXPECT_THROW(ParseHostOptions({"--no-discovery"}, kHome), std::invalid_argument);
    EXPECT_THROW(ParseHostOptions({"--mqtt"}, kHome), std::invalid_argument);
}

}  // namespace
}  // namespace zent::hosting
