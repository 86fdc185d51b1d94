// The driver choice text and the port map text.
#include <gtest/gtest.h>

#include "zent/linux/LinuxDriver.h"

namespace zent::linux_driver {
namespace {

using Backend = DriverChoice::Backend;

// Feeds short texts to ParseDriverChoice and ParsePortMap and checks the result each returns: Ok,
// the parsed value and an Error text. Tests of good input stop at a failed parse, as the value is
// not worth comparing then. Tests of bad input look for a fragment of the message, so its
// remaining wording may change freely.
TEST(DriverChoiceText, NamesABackEnd) {
    struct Case {
        const char* text;
        Backend kind;
        const char* device;
    };
    // A bare name gets /dev/lirc0, even for tty, so LircDevice is filled whichever back end is
    // chosen. Whatever follows "lirc:" is kept whole, spaces included.
    const Case cases[] = {
        {"tty", Backend::Tty, "/dev/lirc0"},
        {"lirc", Backend::Lirc, "/dev/lirc0"},
        {"lirc:/dev/lirc1", Backend::Lirc, "/dev/lirc1"},
        {"lirc:/dev/by path/with spaces", Backend::Lirc, "/dev/by path/with spaces"},
    };
    for (const Case& c : cases) {
        const DriverChoiceParse parsed = ParseDriverChoice(c.text);
        ASSERT_TRUE(parsed.Ok) << c.text << ": " << parsed.Error;
        EXPECT_EQ(parsed.Choice.Kind, c.kind) << c.text;
        EXPECT_EQ(parsed.Choice.LircDevice, c.device) << c.text;
    }
}

TEST(DriverChoiceText, RefusesAnythingElseWithAReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Names are case-sensitive, and tty takes no device. A "lirc:" with nothing after it counts as
    // an unknown driver, while a relative path gets its own message.
    const Case cases[] = {
        {"", "unknown driver \"\""},
        {"TTY", "unknown driver \"TTY\""},
        {"posix", "choose tty, lirc or lirc:DEVICE"},
        {"lirc:", "unknown driver"},
        {"lirc:dev/lirc1", "absolute path"},
        {"tty:/dev/ttyS0", "unknown driver"},
    };
    for (const Case& c : cases) {
        const DriverChoiceParse parsed = ParseDriverChoice(c.text);
        EXPECT_FALSE(parsed.Ok) << c.text;
        EXPECT_NE(parsed.Error.find(c.error), std::string::npos) << c.text << ": " << parsed.Error;
    }
}

TEST(PortMapText, NamesDevicesForPortsAndLeavesTheOthersAtTheirDefault) {
    // Mixes CRLF and LF endings, a blank line, a comment, varied case and spacing, and a last line
    // without a newline. Outer spaces are trimmed, but the one inside the COM 4 device must
    // survive.
    const PortMapParse parsed = ParsePortMap(
        "# receiver on a USB adapter\r\n"
        "COM 3 = /dev/ttyUSB0\r\n"
        "\n"
        "  com4=/dev/serial/by-id/usb-FTDI if00  \n"
        "Com 30 =/dev/ttyACM0");
    ASSERT_TRUE(parsed.Ok) << parsed.Error;
    EXPECT_EQ(parsed.Map.DevicePath(3), "/dev/ttyUSB0");
    EXPECT_EQ(parsed.Map.DevicePath(4), "/dev/serial/by-id/usb-FTDI if00");
    EXPECT_EQ(parsed.Map.DevicePath(30), "/dev/ttyACM0");
    // An unnamed port n falls back to /dev/ttyS(n-1), so COM 1 gives ttyS0.
    EXPECT_EQ(parsed.Map.DevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(parsed.Map.DevicePath(2), "/dev/ttyS1");
    // 0 and 31 lie just outside the range 1 to 30 and give an empty path instead of a default.
    EXPECT_EQ(parsed.Map.DevicePath(0), "");
    EXPECT_EQ(parsed.Map.DevicePath(31), "");
}

TEST(PortMapText, AnEmptyTextMapsNothing) {
    const PortMapParse parsed = ParsePortMap("\n# nothing yet\n");
    ASSERT_TRUE(parsed.Ok);
    EXPECT_TRUE(parsed.Map.Devices.empty());
}

TEST(PortMapText, RefusesABadLineByItsNumberAndKeepsNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"COM 1 = /dev/a\nPORT 2 = /dev/b", "line 2: expected \"COM n = device\""},
        {"COM 3 /dev/ttyUSB0", "line 1: expected \"=\""},
        {"COM 0 = /dev/a", "line 1: the port must be a number from 1 to 30"},
        {"COM 31 = /dev/a", "from 1 to 30"},
        {"COM x = /dev/a", "from 1 to 30"},
        {"COM 3x = /dev/a", "from 1 to 30"},
        {"COM -1 = /dev/a", "from 1 to 30"},
        {"COM 3 =", "line 1: the device must be an absolute path"},
        {"COM 3 = ttyUSB0", "absolute path"},
        {"COM 3 = /dev/a\n# again\nCOM 3 = /dev/b", "line 3: COM 3 is named twice"},
    };
    for (const Case& c : cases) {
        const PortMapParse parsed = ParsePortMap(c.text);
        EXPECT_FALSE(parsed.Ok) << c.text;
        EXPECT_NE(parsed.Error.find(c.error), std::string::npos) << c.text << ": " << parsed.Error;
        EXPECT_TRUE(parsed.Map.Devices.empty()) << c.text;
    }
}

}  // namespace
}  // namespace zent::linux_driver
