/*
 * Checks the edits ZentMod makes to its configuration text: adding, changing and deleting protocol
 * sections, and adding or deleting command lines. The Edits tests set ConfigText directly, run an
 * edit, then compare the resulting text or read it back through lookups and counts. The
 * EditsAtTheLimit tests go through a real file instead: a padded text is written, loaded and
 * edited, once with one character too little room and once with exactly enough. A refused edit
 * must leave the text as it was, whether it is refused by returning false or by throwing
 * ZentError.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TestConfig.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine {
namespace {

using testing::CrLf;

const std::string kHead =
    "[General]\n"
    "ZONBO= 0\n"
    "\n";
const std::string kAbc =
    "[ABC]\n"
    "# first\n"
    "GPROTO=0\nSENDPLS=550\nREPEAT=50\nBITG= 1\nBIT0= 10\nBIT1= 1000\nGREPEAT=1\n"
    "\n"
    "G1010,One\n"
    "G1011,Two\n"
    "\n";
const std::string kTail =
    "[Template]\n"
    "# tpl\n"
    "GPROTO=3\nSENDPLS=550\nREPEAT=50\nBITG= 1\nBIT0= 10\nBIT1= 1000\nGREPEAT=1\n"
    "\n"
    "G10,EMPTY\n"
    "\n"
    "[END]\n";
// The pieces have bare LF line ends, so they must pass through CrLf before they are compared with
// ConfigText. With ABC as a piece of its own, the text expected after its deletion is simply kHead
// + kTail.
const std::string kTwoSections = kHead + kAbc + kTail;

// Each parameter differs from ABC's, so an old value left behind by an edit shows up in the
// comparison.
ProtocolDefinition NewKind() {
    ProtocolDefinition def;
    def.Name = "NEW_1";
    def.Description = "made here";
    def.Gproto = 1;
    def.SendPls = 600;
    def.Repeat = 40;
    def.BitG = "1111";
    def.Bit0 = "01";
    def.Bit1 = "011";
    def.GRepeat = 40;
    return def;
}

class Edits : public ::testing::Test {
protected:
    sim::SimKavrin driver;
    // Declared after driver because it is built from it. The folder need not exist: these tests
    // neither load nor save.
    ZentMod mod{"/nonexistent", driver};
    void SetUp() override { mod.ConfigText = CrLf(kTwoSections); }
};

// The expected text spans both neighbours, so it pins the position as well as the content. A new
// section also gets the placeholder line G10,EMPTY, which is the one command counted below.
TEST_F(Edits, NewProtocolSectionGoesBeforeTemplate) {
    ASSERT_TRUE(mod.AddProtocolSection(NewKind()));
    const std::string expected = CrLf(
        "G1011,Two\n"
        "\n"
        "[NEW_1]\n"
        "# made here\n"
        "GPROTO=1\nSENDPLS=600\nREPEAT=40\nBITG= 1111\nBIT0= 01\nBIT1= 011\nGREPEAT=40\n"
        "\n"
        "G10,EMPTY\n"
        "\n"
        "[Template]\n");
    EXPECT_NE(mod.ConfigText.find(expected), std::string::npos) << mod.ConfigText;
    ProtocolDefinition read;
    ASSERT_NE(mod.ReadProtocolDefinition("NEW_1", read), 0);
    EXPECT_EQ(read.BitG, "1111");
    EXPECT_EQ(read.Description, "made here");
    mod.CurrentProtocol = "NEW_1";
    EXPECT_EQ(mod.CountCommands(), 1);
    EXPECT_EQ(mod.ListProtocols(), (std::vector<std::string>{"ABC", "NEW_1", "Template"}));
}

// The name is given as abc and the heading stays [ABC]: the section is found whatever its case,
// and def.Name (NEW_1) does not rename it.
TEST_F(Edits, ChangedParameterBlockReplacesDescriptionThroughGrepeat) {
    ProtocolDefinition def = NewKind();
    def.Description = "second";
    ASSERT_TRUE(mod.ChangeProtocolBlock("abc", def));
    const std::string expected = CrLf(
        "[ABC]\n"
        "# second\n"
        "GPROTO=1\nSENDPLS=600\nREPEAT=40\nBITG= 1111\nBIT0= 01\nBIT1= 011\nGREPEAT=40\n"
        "\n"
        "G1010,One\n");
    EXPECT_NE(mod.ConfigText.find(expected), std::string::npos) << mod.ConfigText;
    // The description grows by 1 (first to second), BITG by 3 (1 to 1111) and GREPEAT by 1 (1 to
    // 40), while BIT1 shrinks by 1 (1000 to 011): 4 in total. Any other size means text outside
    // the block was touched.
    EXPECT_EQ(mod.ConfigText.size(), CrLf(kTwoSections).size() + 4);
}

// ABC has no GREPEAT line but DEF after it has. A search that ran past the end of ABC would take
// DEF's line as the end of the block and overwrite DEF's heading.
TEST_F(Edits, ChangedBlockOfASectionWithoutGrepeatTouchesNothing) {
    mod.ConfigText = CrLf(
        "[General]\n[ABC]\n# d\nGPROTO=0\n\nG1,x\n[DEF]\n# e\nGPROTO=0\nGREPEAT=1\n\nG1,y\n[END]\n");
    const std::string before = mod.ConfigText;
    EXPECT_FALSE(mod.ChangeProtocolBlock("ABC", NewKind()));
    EXPECT_EQ(mod.ConfigText, before);
}

TEST_F(Edits, DeletedSectionTakesItsCommandsWithIt) {
    ASSERT_TRUE(mod.DeleteProtocolSection("ABC"));
    EXPECT_EQ(mod.ConfigText, CrLf(kHead + kTail));
}

// Template, END and General are present in the text, yet they are refused in the same way as the
// unknown XYZ: by a false return, not an exception.
TEST_F(Edits, ReservedOrMissingSectionsAreNotEdited) {
    const std::string before = mod.ConfigText;
    for (const char* name : {"Template", "END", "General", "XYZ"}) {
        EXPECT_FALSE(mod.DeleteProtocolSection(name)) << name;
        EXPECT_FALSE(mod.AddCommandLine(name, "G11", "New")) << name;
    }
    EXPECT_FALSE(mod.ChangeProtocolBlock("Template", NewKind()));
    EXPECT_EQ(mod.ConfigText, before);
}

// The line goes before the blank line that closes the section, so the commands stay together.
TEST_F(Edits, NewCommandLineFollowsTheLastCommandLine) {
    ASSERT_TRUE(mod.AddCommandLine("ABC", "G111", "Three"));
    EXPECT_NE(mod.ConfigText.find(CrLf("G1011,Two\nG111,Three\n\n[Template]")), std::string::npos)
        << mod.ConfigText;
    mod.CurrentProtocol = "ABC";
    EXPECT_EQ(mod.CountCommands(), 3);
    // The code is looked up without its leading G, and a hit sets CurrentCommand.
    EXPECT_TRUE(mod.LookupCode("111"));
    EXPECT_EQ(mod.CurrentCommand, "Three");
}

// A description may hold '[' and ']' (only ',' is barred); only a '[' that starts a line opens
// a section.
TEST_F(Edits, BracketsInADescriptionDoNotOpenASection) {
    std::string abc = kAbc;
    abc.replace(abc.find("# first"), 7, "# TV [living room]");
    const std::string text = CrLf(kHead + abc + kTail);

    mod.ConfigText = text;
    EXPECT_EQ(mod.ListProtocols(), (std::vector<std::string>{"ABC", "Template"}));
    EXPECT_TRUE(mod.LookupCode("1011"));
    EXPECT_EQ(mod.CurrentProtocol, "ABC");
    EXPECT_EQ(mod.CurrentCommand, "Two");

    // DeleteCommand works on the current protocol and command. The lookup above left Two as the
    // current command, so One has to be selected first.
    mod.CurrentProtocol = "ABC";
    mod.CurrentCommand = "One";
    ASSERT_TRUE(mod.DeleteCommand());
    EXPECT_EQ(mod.ConfigText.find("G1010,One"), std::string::npos);

    mod.ConfigText = text;
    ASSERT_TRUE(mod.AddCommandLine("ABC", "G111", "Three"));
    EXPECT_NE(mod.ConfigText.find(CrLf("G1011,Two\nG111,Three\n")), std::string::npos);

    mod.ConfigText = text;
    ASSERT_TRUE(mod.ChangeProtocolBlock("ABC", NewKind()));
    EXPECT_NE(mod.ConfigText.find(CrLf("[ABC]\n# made here\nGPROTO=1\n")), std::string::npos);

    mod.ConfigText = text;
    ASSERT_TRUE(mod.DeleteProtocolSection("ABC"));
    EXPECT_EQ(mod.ConfigText, CrLf(kHead + kTail));
}

TEST_F(Edits, EditPastTheSizeLimitOverflowsAndLeavesTheText) {
    mod.ConfigText.insert(mod.ConfigText.find("[Template]"),
                          std::string(kLastPosition - mod.ConfigText.size() - 5, ' '));
    const std::string before = mod.ConfigText;
    try {
        mod.AddProtocolSection(NewKind());
        FAIL() << "no overflow";
    } catch (const ZentError& e) {
        EXPECT_EQ(e.Number, kErrOverflow);
    }
    EXPECT_THROW(mod.AddCommandLine("ABC", "G111", "Three"), ZentError);
    EXPECT_EQ(mod.ConfigText, before);
}

// An edit whose saved file would be longer than a load accepts is refused before anything
// changes: the text (and the file) stay as they were, so every later search still works.
struct TooLongEdit {
    const char* what;
    std::size_t growth;  // characters the edit adds
    std::function<void(ZentMod&)> edit;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in failure
// messages; otherwise it would dump the raw bytes of the struct.
void PrintTo(const TooLongEdit& c, std::ostream* os) { *os << c.what; }

class EditsAtTheLimit : public ::testing::TestWithParam<TooLongEdit> {
protected:
    // The two-section text ending in "[END]" without a line end (the save adds one), its
    // description padded so that its saved file is `room` characters short of the limit.
    static std::string NearTheLimit(std::size_t room) {
        std::string text = CrLf(kTwoSections);
        text.resize(text.size() - kCrLf.size());
        const std::size_t at = text.find("# first") + 7;
        // SavedLength is taken before the insertion and counts the line end that the save adds.
        // With a limit of 32767 and a room of 13, the saved file would be 32754 characters long.
        text.insert(at, static_cast<std::size_t>(kLastPosition) - room - SavedLength(text), 'x');
        return text;
    }

    testing::ScratchFolder folder;
    sim::SimKavrin driver;
    ZentMod mod{folder.Path(), driver};
};

TEST_P(EditsAtTheLimit, AnEditOneCharacterTooLongIsRefusedAndChangesNothing) {
    const TooLongEdit& c = GetParam();
    // One character less than the edit needs: a command line adds 13, so a room of 12 would end
    // one past the limit.
    const std::string text = NearTheLimit(c.growth - 1);
    testing::WriteFile(folder.Path() / "tovrel.cfg", text);
    mod.LoadConfig();
    try {
        c.edit(mod);
        FAIL() << "the edit was accepted";
    } catch (const ZentError& e) {
        EXPECT_EQ(e.Number, kErrOverflow);
    }
    EXPECT_EQ(mod.ConfigText, text);
    EXPECT_EQ(testing::ReadFile(folder.Path() / "tovrel.cfg"), text);
    EXPECT_GT(FindAfter("[END]", mod.ConfigText, 1), 0) << "searches work as before";
}

TEST_P(EditsAtTheLimit, AnEditThatJustFitsIsSavedAndLoadsAgain) {
    const TooLongEdit& c = GetParam();
    testing::WriteFile(folder.Path() / "tovrel.cfg", NearTheLimit(c.growth));
    mod.LoadConfig();
    c.edit(mod);
    mod.SaveConfig();
    // The save brings ConfigText into its saved form, so this size includes the final CR LF.
    EXPECT_EQ(mod.ConfigText.size(), static_cast<std::size_t>(kLastPosition));
    ZentMod again(folder.Path(), driver);
    again.LoadConfig();
    EXPECT_EQ(again.ConfigText, mod.ConfigText);
}

// Each growth must be exact, since both tests derive their padding from it, and it counts CR and
// LF. ZONBO going from 0 to 12 adds 1, "G1111,Three" adds 11 + 2 = 13, and "more" adds 4. The
// section's 116 includes its placeholder command and both blank lines.
INSTANTIATE_TEST_SUITE_P(
    EachWriter, EditsAtTheLimit,
    ::testing::Values(
        TooLongEdit{"a [General] value", 1,
                    [](ZentMod& m) { EXPECT_TRUE(m.SetGeneralKey("ZONBO", "12")); }},
        TooLongEdit{"a command line", 13,
                    [](ZentMod& m) { EXPECT_TRUE(m.AddCommandLine("ABC", "G1111", "Three")); }},
        TooLongEdit{"a protocol section", 116,
                    [](ZentMod& m) { EXPECT_TRUE(m.AddProtocolSection(NewKind())); }},
        TooLongEdit{"a protocol's parameters", 4, [](ZentMod& m) {
                        ProtocolDefinition def;
                        EXPECT_GT(m.ReadProtocolDefinition("ABC", def), 0);
                        def.Description += "more";
                        EXPECT_TRUE(m.ChangeProtocolBlock("ABC", def));
                    }}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest does not accept spaces or punctuation in these names, so "a [General] value"
        // becomes aGeneralvalue. The cast is needed because isalnum is undefined for negative char
        // values.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

}  // namespace
}  // namespace zent::engine
