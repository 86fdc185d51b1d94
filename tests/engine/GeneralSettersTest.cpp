// One setter a [General] setting: the working value and the file's key change together.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestConfig.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine {
namespace {

using testing::CrLf;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

// One row of the suite: the setter to call, the whole line the file must hold before the call, the
// line it must hold after, and a check of the working value. Both tests below run once for each
// row, so a new setting is covered by adding one.
struct SetterCase {
    const char* what;
    std::function<bool(ZentMod&)> set;
    std::string oldLine;
    std::string newLine;
    std::function<bool(const GeneralSettings&)> holds;
};

class Setters : public ::testing::TestWithParam<SetterCase> {
protected:
    ScratchFolder folder;
    sim::SimKavrin driver;
    ZentMod mod{folder.Path(), driver};

    void SetUp() override {
        WriteFile(folder.Path() / "tovrel.cfg", CrLf(testing::kSmallConfig));
        mod.LoadConfig();
        // All six keys must be read first, so that Settings starts from the file's values and the
        // later check passes only if the setter changed them. A failed assertion here keeps the
        // test body from running.
        ASSERT_EQ(mod.ReadGeneralSettings(), 6);
    }
};

TEST_P(Setters, SetTheValueAndWriteTheKeyToTheFile) {
    const SetterCase& c = GetParam();
    const std::string before = ReadFile(folder.Path() / "tovrel.cfg");
    ASSERT_NE(before.find(c.oldLine + "\r\n"), std::string::npos);
    EXPECT_TRUE(c.set(mod));
    EXPECT_TRUE(c.holds(mod.Settings));
    std::string expected = before;
    // Only the old line's characters are exchanged and its CR LF stays: COMPORT= 3 becomes
    // COMPORT= 12 and the file grows by one byte. Comparing whole files then shows that no other
    // line was touched.
    expected.replace(expected.find(c.oldLine + "\r\n"), c.oldLine.size(), c.newLine);
    EXPECT_EQ(ReadFile(folder.Path() / "tovrel.cfg"), expected);
}

TEST_P(Setters, AMissingKeyChangesOnlyTheWorkingValue) {
    const SetterCase& c = GetParam();
    const std::string key = c.oldLine.substr(0, c.oldLine.find('=') + 1);
    std::string text = mod.ConfigText;
    // For the row COMPORT= 3 the key is COMPORT=, which becomes XOMPORT= in the text, so the
    // setter has no line to write to.
    text.replace(text.find(key), key.size(), "X" + key.substr(1));
    mod.ConfigText = text;
    EXPECT_FALSE(c.set(mod));
    EXPECT_TRUE(c.holds(mod.Settings));
    EXPECT_EQ(mod.ConfigText, text);
}

// The last lambda makes what a part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EachSetting, Setters,
    ::testing::Values(
        SetterCase{"ComPort", [](ZentMod& m) { return m.SetComPort(12); }, "COMPORT= 3",
                   "COMPORT= 12", [](const GeneralSettings& s) { return s.ComPort == 12; }},
        SetterCase{"ProtocolIndex", [](ZentMod& m) { return m.SetProtocolIndex(2); },
                   "PROTOCOL= 1", "PROTOCOL= 2",
                   [](const GeneralSettings& s) { return s.ProtocolIndex == 2; }},
        SetterCase{"ProcDelay", [](ZentMod& m) { return m.SetProcDelay(55); }, "PROCDELAY= 20",
                   "PROCDELAY= 55", [](const GeneralSettings& s) { return s.ProcDelay == 55; }},
        SetterCase{"InterfaceType", [](ZentMod& m) { return m.SetInterfaceType(8); }, "ITYPE= 9",
                   "ITYPE= 8", [](const GeneralSettings& s) { return s.InterfaceType == 8; }},
        SetterCase{"BeepOn", [](ZentMod& m) { return m.SetBeepOn(true); }, "BEEPON= 0",
                   "BEEPON= 1", [](const GeneralSettings& s) { return s.BeepOn; }},
        SetterCase{"ZonboEnabled", [](ZentMod& m) { return m.SetZonboEnabled(0); }, "ZONBO= 1",
                   "ZONBO= 0", [](const GeneralSettings& s) { return s.ZonboEnabled == 0; }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(InterfaceTypeTest, SplitsIntoReceiverFlagAndTransmitterLineAndBack) {
    const struct {
        std::int32_t value;
        bool irMouse;
        std::int32_t line;
    } cases[] = {{0, false, 0}, {1, false, 1}, {8, true, 0}, {9, true, 1}, {7, false, 7}};
    // The receiver flag counts 8 and the line is what remains: 9 splits into true and 1, 7 into
    // false and 7. Joining must give back the exact value.
    for (const auto& c : cases) {
        const InterfaceParts parts = SplitInterfaceType(c.value);
        EXPECT_EQ(parts.IRMouseReceiver, c.irMouse) << c.value;
        EXPECT_EQ(parts.TransmitterLine, c.line) << c.value;
        EXPECT_EQ(JoinInterfaceType(parts), c.value) << c.value;
    }
}

}  // namespace
}  // namespace zent::engine
