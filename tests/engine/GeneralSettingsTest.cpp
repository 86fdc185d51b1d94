/*
 * Checks how the [General] section is turned into the working settings and how single keys are
 * written back. Most tests write a small configuration into a scratch folder, load it, put known
 * values into Settings and then read, because the reading leaves a setting alone when its key is
 * not reached. The return value counts the keys read in their fixed order. The later tests edit
 * the text through SetGeneralKey and ReplaceLineValue and compare the copy in memory with the
 * file.
 */
#include <gtest/gtest.h>

#include <string>

#include "FailingWrites.h"
#include "TestConfig.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine {
namespace {

using testing::CrLf;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

class General : public ::testing::Test {
protected:
    ScratchFolder folder;
    sim::SimKavrin driver;
    ZentMod mod{folder.Path(), driver};

    // Takes text with plain line feeds and stores it with CR LF, as the engine's searches expect
    // line ends. It can be called again within a test: each call replaces the file and loads it
    // into the same engine.
    void Load(const std::string& lfText) {
        WriteFile(folder.Path() / "tovrel.cfg", CrLf(lfText));
        mod.LoadConfig();
    }
};

TEST_F(General, ReadsAllSixKeys) {
    Load(testing::kSmallConfig);
    EXPECT_EQ(mod.ReadGeneralSettings(), 6);
    const GeneralSettings& s = mod.Settings;
    EXPECT_EQ(s.ComPort, 3);
    EXPECT_EQ(s.ProtocolIndex, 1);
    EXPECT_EQ(s.ProcDelay, 20);
    EXPECT_EQ(s.InterfaceType, 9);
    EXPECT_FALSE(s.BeepOn);
    EXPECT_EQ(s.ZonboEnabled, 1);
}

TEST_F(General, ReadsTheDefaultFile) {
    WriteFile(folder.Path() / "tovrel.cfg", ReadFile(testing::DefaultConfigPath()));
    mod.LoadConfig();
    // Each number here differs from those in the default file, and so does the beep flag, so a key
    // that was skipped would show up as a leftover.
    mod.Settings = GeneralSettings{5, 3, 77, 9, false, 4};
    EXPECT_EQ(mod.ReadGeneralSettings(), 6);
    EXPECT_EQ(mod.Settings.ComPort, 1);
    EXPECT_EQ(mod.Settings.ProtocolIndex, 0);
    EXPECT_EQ(mod.Settings.ProcDelay, 10);
    EXPECT_EQ(mod.Settings.InterfaceType, 0);
    EXPECT_TRUE(mod.Settings.BeepOn);
    EXPECT_EQ(mod.Settings.ZonboEnabled, 0);
}

// Bad [General] sections: the reading stops at the first key it cannot read, the keys read
// before stay, the others keep their previous values.
TEST_F(General, BadSectionsStopTheReadingAtTheFirstUnreadableKey) {
    struct Case {
        const char* What;
        const char* Text;
        std::int16_t KeysRead;
        std::int32_t ComPort;
        std::int16_t ProcDelay;
    };
    // Keys are looked for in one order, each after the one before. In "out of order" COMPORT= is
    // found, but PROTOCOL= stands above it, so the count is 1. In "key missing" two keys are read
    // and the search for PROCDELAY= fails, so its 99 stays. Text that is no number reads as 0 and
    // still counts, while 40000 is over the 16-bit limit of 32767 and ends the reading. Of a
    // duplicated key the first wins.
    const Case cases[] = {
        {"no [END]", "[General]\nCOMPORT= 4\nPROTOCOL= 0\nPROCDELAY= 5\nITYPE= 0\nBEEPON= 1\nZONBO= 0\n",
         0, 30, 99},
        {"no [General]", "COMPORT= 4\n[END]\n", 0, 30, 99},
        {"key missing", "[General]\nCOMPORT= 4\nPROTOCOL= 0\nITYPE= 0\n[END]\n", 2, 4, 99},
        {"out of order", "[General]\nPROTOCOL= 0\nCOMPORT= 4\nPROCDELAY= 5\n[END]\n", 1, 4, 99},
        {"not a number",
         "[General]\nCOMPORT= x\nPROTOCOL= 0\nPROCDELAY= ten\nITYPE= 0\nBEEPON= 1\nZONBO= 0\n[END]\n",
         6, 0, 0},
        {"beyond 16 bits",
         "[General]\nCOMPORT= 4\nPROTOCOL= 0\nPROCDELAY= 40000\nITYPE= 0\nBEEPON= 1\nZONBO= 0\n[END]\n",
         2, 4, 99},
        {"duplicated key",
         "[General]\nCOMPORT= 4\nCOMPORT= 5\nPROTOCOL= 0\nPROCDELAY= 6\nITYPE= 0\nBEEPON= 1\nZONBO= 0\n[END]\n",
         6, 4, 6},
        {"lower-case header", "[general]\nCOMPORT= 4\n[END]\n", 1, 4, 99},
    };
    for (const Case& c : cases) {
        Load(c.Text);
        // 30 and 99 occur in none of the texts, so a setting that kept its value can be told from
        // one that was read. They must be set again for each case, since the engine is shared by
        // all of them.
        mod.Settings.ComPort = 30;
        mod.Settings.ProcDelay = 99;
        EXPECT_EQ(mod.ReadGeneralSettings(), c.KeysRead) << c.What;
        EXPECT_EQ(mod.Settings.ComPort, c.ComPort) << c.What;
        EXPECT_EQ(mod.Settings.ProcDelay, c.ProcDelay) << c.What;
    }
}

TEST_F(General, BeepOnKeepsThePreviousSettingForValuesOtherThanZeroAndOne) {
    // The value 2 is tried from both previous states: one alone could not tell a kept setting from
    // one forced to a fixed state.
    const std::pair<const char*, std::pair<bool, bool>> cases[] = {
        // value, {previous, afterwards}
        {"0", {true, false}}, {"1", {false, true}}, {"2", {true, true}}, {"2", {false, false}},
        {"", {true, false}}};  // no number reads as 0
    for (const auto& [value, beep] : cases) {
        Load(std::string("[General]\nCOMPORT= 1\nPROTOCOL= 0\nPROCDELAY= 5\nITYPE= 0\nBEEPON= ") +
             value + "\nZONBO= 0\n[END]\n");
        mod.Settings.BeepOn = beep.first;
        mod.ReadGeneralSettings();
        EXPECT_EQ(mod.Settings.BeepOn, beep.second) << "BEEPON= " << value;
    }
}

// ITYPE= and ZONBO= are rounded to whole numbers, a half to the even one; the other numbers
// take their integer part.
TEST_F(General, ItypeAndZonboAreRoundedHalfToEvenTheOthersCut) {
    struct Case {
        const char* value;
        std::int32_t itype;
        std::int16_t zonbo;
    };
    // 0.5 and 2.5 go down to 0 and 2 while 1.5 and 9.5 go up to 2 and 10, as the even neighbour is
    // taken. Only an exact half is treated so: 0.50001 gives 1. Text after the number is ignored,
    // so "1.6 x" gives 2.
    const Case cases[] = {
        {"0.6", 1, 1},     {"0.5", 0, 0},     {"1.5", 2, 2},     {"2.5", 2, 2},
        {"0.49999", 0, 0}, {"0.50001", 1, 1}, {"8.5", 8, 8},     {"9.5", 10, 10},
        {"-0.5", 0, 0},    {"-0.6", -1, -1},  {"-1.5", -2, -2},  {".6", 1, 1},
        {"1.6 x", 2, 2},   {"9", 9, 9},       {"", 0, 0},        {"32767.4", 32767, 32767},
    };
    for (const Case& c : cases) {
        Load(std::string("[General]\nCOMPORT= 3.7\nPROTOCOL= 1.6\nPROCDELAY= 10.9\nITYPE= ") +
             c.value + "\nBEEPON= 1\nZONBO= " + c.value + "\n[END]\n");
        EXPECT_EQ(mod.ReadGeneralSettings(), 6) << c.value;
        EXPECT_EQ(mod.Settings.InterfaceType, c.itype) << "ITYPE= " << c.value;
        EXPECT_EQ(mod.Settings.ZonboEnabled, c.zonbo) << "ZONBO= " << c.value;
        // 3.7, 1.6 and 10.9 lose their fractions; rounding would have given 4, 2 and 11.
        EXPECT_EQ(mod.Settings.ComPort, 3);
        EXPECT_EQ(mod.Settings.ProtocolIndex, 1);
        EXPECT_EQ(mod.Settings.ProcDelay, 10);
    }
    // A value that rounds past its integer size ends the reading there, as a too big one does.
    Load("[General]\nCOMPORT= 1\nPROTOCOL= 0\nPROCDELAY= 5\nITYPE= 0\nBEEPON= 1\n"
         "ZONBO= 32767.5\n[END]\n");
    // 32767.5 lies halfway between 32767 and 32768; the even one is 32768, which no longer fits 16
    // bits. The five keys before ZONBO= are still counted.
    EXPECT_EQ(mod.ReadGeneralSettings(), 5);
}

TEST_F(General, SetGeneralKeyKeepsTheSpaceAndSaves) {
    Load(testing::kSmallConfig);
    ASSERT_TRUE(mod.SetGeneralKey("BEEPON", "1"));
    // The blanks around 12 are dropped and the one after the equals sign is kept, so the line
    // becomes COMPORT= 12.
    ASSERT_TRUE(mod.SetGeneralKey("COMPORT", " 12 "));
    const std::string saved = ReadFile(folder.Path() / "tovrel.cfg");
    EXPECT_NE(saved.find("\r\nBEEPON= 1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nCOMPORT= 12\r\n"), std::string::npos);
    EXPECT_EQ(saved, mod.ConfigText);
    mod.ReadGeneralSettings();
    EXPECT_EQ(mod.Settings.ComPort, 12);
    EXPECT_TRUE(mod.Settings.BeepOn);
}

TEST_F(General, SetGeneralKeyWithoutTheKeyChangesNothing) {
    Load("[General]\nCOMPORT= 1\n[END]\n");
    const std::string before = ReadFile(folder.Path() / "tovrel.cfg");
    EXPECT_FALSE(mod.SetGeneralKey("ZONBO", "1"));
    EXPECT_EQ(ReadFile(folder.Path() / "tovrel.cfg"), before);
    EXPECT_EQ(mod.ConfigText, before);
}

TEST_F(General, SetGeneralKeyThatCannotSaveRaisesAndKeepsTheEditInTheText) {
    Load("[General]\nCOMPORT= 1\n[END]\n");
    const std::string before = ReadFile(folder.Path() / "tovrel.cfg");
    {
        // The limit lives only in this inner block, so it is gone before the file and the text are
        // compared.
        zent::testing::FileSizeLimit full;
        EXPECT_THROW(mod.SetGeneralKey("COMPORT", "2"), ZentError);
    }
    EXPECT_EQ(mod.ConfigText, CrLf("[General]\nCOMPORT= 2\n[END]\n"));
    EXPECT_EQ(ReadFile(folder.Path() / "tovrel.cfg"), before);
}

TEST_F(General, ReplaceLineValueNeedsALineEndAndACharacterBeforeIt) {
    mod.ConfigText = CrLf("A= 1\nB=\nC= 3");
    // Positions count from 1. In the first text, 3 is the blank just past "A=", which stays while
    // the 1 after it is replaced. The new value is one character longer, so the following lines
    // move by one: 10 is then the CR right after "B=", and 15 is the 3 of the last line.
    EXPECT_TRUE(mod.ReplaceLineValue(3, "42"));
    EXPECT_EQ(mod.ConfigText, CrLf("A= 42\nB=\nC= 3"));
    // "B=" with nothing before its CR: the value would land on the next line.
    EXPECT_FALSE(mod.ReplaceLineValue(10, "5"));
    // The last line has no line end.
    EXPECT_FALSE(mod.ReplaceLineValue(15, "5"));
    // No key was found.
    EXPECT_FALSE(mod.ReplaceLineValue(0, "5"));
    EXPECT_EQ(mod.ConfigText, CrLf("A= 42\nB=\nC= 3"));
}

}  // namespace
}  // namespace zent::engine
