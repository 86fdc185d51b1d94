/*
 * Checks how protocol sections are read, listed, counted and searched, and how a command line is
 * deleted from one. The tests put the configuration straight into ConfigText, so no file is
 * involved in the edits. CurrentProtocol and CurrentCommand carry data both ways: they name what
 * DeleteCommand removes, and LookupCode fills them with what it found. GenericKind is shared as
 * well: reading a definition sets it, and a later lookup compares codes by it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestConfig.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine {
namespace {

using testing::CrLf;

class Protocols : public ::testing::Test {
protected:
    sim::SimKavrin driver;
    ZentMod mod{"/nonexistent", driver};

    void SetUp() override { mod.ConfigText = CrLf(testing::kSmallConfig); }
};

TEST_F(Protocols, ReadsADefinitionWithItsDescription) {
    ProtocolDefinition def;
    // The name is given in lower case and still finds [SONY].
    const Position p = mod.ReadProtocolDefinition("sony", def);
    ASSERT_NE(p, 0);
    EXPECT_EQ(def.Description, "SONY test");
    EXPECT_EQ(def.Gproto, 1);
    EXPECT_EQ(def.SendPls, 600);
    EXPECT_EQ(def.Repeat, 40);
    EXPECT_EQ(def.BitG, "1111");
    EXPECT_EQ(def.Bit0, "01");
    EXPECT_EQ(def.Bit1, "011");
    EXPECT_EQ(def.GRepeat, 40);
    EXPECT_EQ(mod.GenericKind, 1);
    // p lies just past "GREPEAT=" of this section.
    EXPECT_EQ(mod.ConfigText.substr(p - 9, 11), "GREPEAT=40\r");
}

TEST_F(Protocols, DescriptionIsTheRestOfTheHashLineOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"# two words ", "two words"}, {"#tight", "tight"}, {"# ", ""},
        {"#", ""}};  // a bare '#' must not read the GPROTO line into the description
    for (const auto& [line, description] : cases) {
        mod.ConfigText = CrLf(std::string("[General]\n[ABC]\n") + line +
                              "\nGPROTO=0\nSENDPLS=550\nREPEAT=50\nBITG= 1\nBIT0= 10\n"
                              "BIT1= 1000\nGREPEAT=1\n\nG10,x\n[END]\n");
        ProtocolDefinition def;
        ASSERT_NE(mod.ReadProtocolDefinition("ABC", def), 0) << line;
        EXPECT_EQ(def.Description, description) << line;
    }
}

TEST_F(Protocols, ReadsTheBuiltInKindsOfTheDefaultFile) {
    mod.ConfigText = testing::ReadFile(testing::DefaultConfigPath());
    struct Kind {
        const char* Name;
        std::int16_t Gproto;
        std::int32_t SendPls;
        std::int16_t Repeat, GRepeat;
        const char *BitG, *Bit0, *Bit1;
    };
    // The RC5 row has an empty BitG: a key with a blank value counts as present and does not fail
    // the read.
    const Kind kinds[] = {
        {"NEC", 0, 550, 50, 1, "111111111111111100000000", "10", "1000"},
        {"SONY", 1, 550, 40, 40, "1111", "01", "011"},
        {"RC5", 2, 850, 150, 0, "", "10", "01"},
        {"Template", 3, 550, 50, 1, "111111111111111100000000", "10", "1000"},
    };
    for (const Kind& k : kinds) {
        ProtocolDefinition def;
        ASSERT_NE(mod.ReadProtocolDefinition(k.Name, def), 0) << k.Name;
        EXPECT_EQ(def.Gproto, k.Gproto) << k.Name;
        EXPECT_EQ(def.SendPls, k.SendPls) << k.Name;
        EXPECT_EQ(def.Repeat, k.Repeat) << k.Name;
        EXPECT_EQ(def.GRepeat, k.GRepeat) << k.Name;
        EXPECT_EQ(def.BitG, k.BitG) << k.Name;
        EXPECT_EQ(def.Bit0, k.Bit0) << k.Name;
        EXPECT_EQ(def.Bit1, k.Bit1) << k.Name;
    }
    // Names come in the order of the file, and [General] is not among them.
    EXPECT_EQ(mod.ListProtocols(), (std::vector<std::string>{"NEC", "SONY", "RC5", "Template"}));
}

TEST_F(Protocols, MissingKeyIsTakenFromTheNextSectionOrFailsTheRead) {
    // Neither A nor C has a GREPEAT= line. The search for a key is not held to its own section, so
    // A takes the 40 from B, while C has no later section to take one from and fails.
    mod.ConfigText = CrLf(
        "[General]\n[A]\nGPROTO=0\nSENDPLS=550\nREPEAT=50\nBITG= 1\nBIT0= 10\nBIT1= 1000\n\nG10,x\n"
        "[B]\nGPROTO=1\nSENDPLS=600\nREPEAT=40\nBITG= 1111\nBIT0= 01\nBIT1= 011\nGREPEAT=40\n\n"
        "G10,y\n[C]\nGPROTO=1\nSENDPLS=600\nREPEAT=40\nBITG= 1111\nBIT0= 01\nBIT1= 011\n\n"
        "G10,z\n[END]\n");
    ProtocolDefinition def;
    ASSERT_NE(mod.ReadProtocolDefinition("A", def), 0);
    EXPECT_EQ(def.GRepeat, 40);
    const ProtocolDefinition before = def;
    // 7 is no GPROTO= value in this text, so it shows whether the read reached that key.
    mod.GenericKind = 7;
    EXPECT_EQ(mod.ReadProtocolDefinition("C", def), 0);
    EXPECT_EQ(mod.GenericKind, 1) << "the generic kind is set when GPROTO= is read";
    mod.GenericKind = 7;
    EXPECT_EQ(mod.ReadProtocolDefinition("D", def), 0);
    EXPECT_EQ(mod.GenericKind, 7) << "no section, no GPROTO= read";
    EXPECT_EQ(def.Name, before.Name);  // a failed read leaves the definition alone
    // A was read with 550 and C holds 600, so a definition filled in before the read failed would
    // be noticed here.
    EXPECT_EQ(def.SendPls, before.SendPls);
}

// The kind read from an incomplete RC5 section decides the next lookup's toggle rule.
TEST_F(Protocols, AReadThatStopsAfterGprotoStillSetsTheKindALookupUses) {
    mod.ConfigText = CrLf(
        "[General]\n[RC5]\nGPROTO=2\nSENDPLS=889\nREPEAT=0\nBITG= 0\nBIT0= 10\nBIT1= 01\n\n"
        "G1101001100,Standby\n[END]\n");
    // Starts from a kind other than RC5's 2, so the lookup below can succeed only through the
    // GPROTO= line of the failed read.
    mod.GenericKind = 0;
    ProtocolDefinition def;
    EXPECT_EQ(mod.ReadProtocolDefinition("RC5", def), 0) << "GREPEAT= is missing";
    // The stored code is 1101001100 and the one looked up 1111001100: they differ in the third bit
    // alone, which is the toggle bit.
    EXPECT_TRUE(mod.LookupCode("1111001100")) << "the toggle bit is read as stored, 0";
    EXPECT_EQ(mod.CurrentCommand, "Standby");
}

TEST_F(Protocols, BadNumbersFailTheRead) {
    // Letters in place of a number do not fail the read, but a number too big for its field does:
    // 99999999999 does not fit 32 bits, and 40000 does not fit 16 signed ones.
    const std::pair<const char*, bool> values[] = {
        {"SENDPLS=abc", true}, {"SENDPLS=99999999999", false}, {"REPEAT=40000", false}};
    for (const auto& [line, readable] : values) {
        std::string text = CrLf(testing::kSmallConfig);
        const std::string key = std::string(line).substr(0, std::string(line).find('=') + 1);
        // The search starts at [SONY], because the same key also stands in the sections before it,
        // which this read would not look at.
        const std::size_t at = text.find(key, text.find("[SONY]"));
        text.replace(at, text.find('\r', at) - at, line);
        mod.ConfigText = text;
        ProtocolDefinition def;
        EXPECT_EQ(mod.ReadProtocolDefinition("SONY", def) != 0, readable) << line;
    }
}

TEST_F(Protocols, ListingStopsAtEndInUpperCaseOnly) {
    EXPECT_EQ(mod.ListProtocols(), (std::vector<std::string>{"NEC", "SONY", "Template"}));
    mod.ConfigText = CrLf("[General]\n[A]\n[end]\n[B]\n[END]\n[C]\n");
    // [end] is listed like any section and the listing goes on to B; it ends at [END], so C is
    // left out.
    EXPECT_EQ(mod.ListProtocols(), (std::vector<std::string>{"A", "end", "B"}));
    mod.ConfigText = "";
    EXPECT_TRUE(mod.ListProtocols().empty());
}

TEST_F(Protocols, CountsCommandLines) {
    // The name is matched in any letter case, and a section that does not exist counts 0 instead
    // of raising.
    const std::pair<const char*, std::int16_t> cases[] = {
        {"NEC", 2}, {"sony", 2}, {"Template", 1}, {"Missing", 0}};
    for (const auto& [name, count] : cases) {
        mod.CurrentProtocol = name;
        EXPECT_EQ(mod.CountCommands(), count) << name;
    }
}

TEST_F(Protocols, DeleteCommandRemovesTheWholeNamedLineOnly) {
    mod.CurrentProtocol = "NEC";
    // The command's name is matched in any letter case but as a whole: power removes Power and
    // leaves PowerOn, whose line must then still end just before the blank line and [SONY].
    mod.CurrentCommand = "power";
    ASSERT_TRUE(mod.DeleteCommand());
    EXPECT_EQ(mod.ConfigText.find("G00100000110111110001000011101110,Power"), std::string::npos);
    EXPECT_NE(mod.ConfigText.find("\r\nG00100000110111110001000011101111,PowerOn\r\n\r\n[SONY]"),
              std::string::npos);
    // SONY's Power is untouched.
    EXPECT_NE(mod.ConfigText.find("G101010010000,Power\r\n"), std::string::npos);
}

TEST_F(Protocols, DeleteCommandCutsAnIndentedLineWhole) {
    const std::string line = "G101010010000,Power\r\n";
    mod.ConfigText.replace(mod.ConfigText.find(line), line.size(), "   " + line);
    mod.CurrentProtocol = "SONY";
    mod.CurrentCommand = "Power";
    ASSERT_TRUE(mod.DeleteCommand());
    // If the cut began at the G, the three blanks would be left in front of the next line and this
    // text would not be found.
    EXPECT_NE(mod.ConfigText.find("GREPEAT=40\r\n\r\nG1010100,Short\r\n"), std::string::npos)
        << mod.ConfigText;
}

TEST_F(Protocols, DeleteCommandFindsNothingOutsideItsSection) {
    const std::string before = mod.ConfigText;
    const std::pair<const char*, const char*> cases[] = {
        {"NEC", "Short"},   // only in SONY
        {"NEC", "Pow"},     // only a part of names
        {"NEC", ""},
        {"Missing", "Power"},
        {"NEC", "test"}};   // text of the description
    for (const auto& [protocol, command] : cases) {
        mod.CurrentProtocol = protocol;
        mod.CurrentCommand = command;
        EXPECT_FALSE(mod.DeleteCommand()) << protocol << "&" << command;
        // The text is compared after every case because all of them share it; one wrong deletion
        // would also spoil the cases that follow.
        EXPECT_EQ(mod.ConfigText, before);
    }
}

TEST_F(Protocols, LookupCodeMatchesWholeStoredCodes) {
    struct Case {
        const char* Bits;
        bool Found;
        const char* Protocol;
        const char* Command;
    };
    // 1010100 must give Short although SONY's Power, 101010010000, begins with the same seven bits
    // and stands above it. A stored code matches only if it ends where the code looked up ends.
    const Case cases[] = {
        {"00100000110111110001000011101110", true, "NEC", "Power"},
        {"00100000110111110001000011101111", true, "NEC", "PowerOn"},
        {"101010010000", true, "SONY", "Power"},
        {"1010100", true, "SONY", "Short"},
        {"10101001", false, "", ""},  // the beginning of a longer code is not that command
        {"", false, "", ""},
        {"10", true, "Template", "EMPTY"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a lookup that finds nothing is seen to leave both names empty
        // and no earlier result can pass for a new one.
        mod.CurrentProtocol.clear();
        mod.CurrentCommand.clear();
        EXPECT_EQ(mod.LookupCode(c.Bits), c.Found) << c.Bits;
        EXPECT_EQ(mod.CurrentProtocol, c.Protocol) << c.Bits;
        EXPECT_EQ(mod.CurrentCommand, c.Command) << c.Bits;
    }
}

TEST_F(Protocols, LookupCodeFindsOnlyCommandLinesWhateverTheCodeHolds) {
    // The description holds G101,Fake ahead of the real line, so a search that did not ask for a
    // line start would return Fake for 101.
    mod.ConfigText = CrLf(
        "[General]\nCOMPORT= 1\n[ABC]\n# not a line start: G101,Fake\nGREPEAT=1\n\n"
        "G101,Real\nGX1,Marked\n[END]\n");
    const struct {
        const char* Bits;
        bool Found;
        const char* Command;
    } cases[] = {
        {"101", true, "Real"},
        {"x1", true, "Marked"},  // a code with letters matches in any letter case
        {"X1", true, "Marked"},
        {"10", false, ""},
        {"1011", false, ""},
    };
    for (const auto& c : cases) {
        mod.CurrentCommand.clear();
        EXPECT_EQ(mod.LookupCode(c.Bits), c.Found) << c.Bits;
        EXPECT_EQ(mod.CurrentCommand, c.Command) << c.Bits;
    }
}

TEST_F(Protocols, LookupCodeOfRc5IgnoresTheToggleBit) {
    mod.ConfigText = testing::ReadFile(testing::DefaultConfigPath());
    // Only kind 2 sets the toggle bit aside. With kind 1 below, the same code is compared bit by
    // bit and is not found.
    mod.GenericKind = 2;
    EXPECT_TRUE(mod.LookupCode("11100000001100"));
    EXPECT_EQ(mod.CurrentProtocol, "RC5");
    EXPECT_EQ(mod.CurrentCommand, "Standby");
    mod.GenericKind = 1;
    EXPECT_FALSE(mod.LookupCode("11100000001100"));
}

TEST_F(Protocols, LookupCodeRefusesCodesInGeneral) {
    // The line has the form of a command, but the section above it is [General], which is no
    // protocol, so there is nothing to report as its owner.
    mod.ConfigText = CrLf("[General]\nG1111111,Sneaky\n[END]\n");
    EXPECT_FALSE(mod.LookupCode("1111111"));
    mod.ConfigText = CrLf("G1,x\n[General]\n[END]\n");
    EXPECT_FALSE(mod.LookupCode("1"));  // within the first ten characters
}

}  // namespace
}  // namespace zent::engine
