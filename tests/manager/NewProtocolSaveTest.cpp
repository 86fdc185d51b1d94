// The protocol editor's Save, Cancel and delete: every refusal in its order, the 16-bit
// limits of the number boxes, the question with the section text, the file written as the
// fixtures show it, Cancel writing nothing, a failed save losing nothing, and the manager
// window back on every way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FailingWrites.h"
#include "fixtures/NewProtocolSession.h"

namespace zent::manager::testing {
namespace {

using ui::MsgBoxResult;
// Found by argument lookup for the cases of this namespace.
using zent::manager::testing::PrintTo;

// The opening words of the two questions; the section text and "Do you want to save it?" follow
// them in the full message.
const std::string kCreateQuestion = "A new protocol with the following parameters will be created:";
const std::string kEditQuestion = "The new parameters of the selected protocol are:";

// Types the whole protocol the way a person fills the boxes.
struct Typed {
    // The defaults form a protocol that Save accepts, so a case names just the members it changes.
    // Designated initialisers must follow the order of declaration, which is why moving a member
    // here can stop the cases below from compiling.
    std::string name = "Zapper", description = "Living room";
    int kind = 1;
    std::string sendPls = "550", repeat = "40", bitG = "1111", bit0 = "01", bit1 = "011", gRepeat = "40";
};

// The kind is chosen before the number and pattern boxes are typed, because choosing one
// overwrites them with its defaults; in the other order the typed values would be lost. When
// editing, the name box is locked and t.name is left out.
void Fill(NewProtocol& d, const Typed& t) {
    if (!d.CProtIn.Locked()) Type(d.CProtIn, t.name);
    Choose(d.GProtoIn, t.kind);
    Type(d.ProtDesc, t.description);
    Type(d.SendPlsIn, t.sendPls);
    Type(d.RepeatIn, t.repeat);
    Type(d.BitGIn, t.bitG);
    Type(d.Bit0In, t.bit0);
    Type(d.Bit1In, t.bit1);
    Type(d.GRepeatIn, t.gRepeat);
}

// The lines of the section the file holds for a protocol, from its header up to the next one.
std::string SectionOf(const std::string& text, const std::string& name) {
    // The brackets keep the search from matching the name inside a description or a command.
    const std::size_t from = text.find("[" + name + "]");
    if (from == std::string::npos) return {};
    // The cut falls before the line break that precedes the next header, so a section followed by
    // a blank line ends with the line break of its last command. For the last section find gives
    // npos, and substr then stops at the end of the text.
    return text.substr(from, text.find("\r\n[", from) - from);
}

TEST(NewProtocolSave, EveryRefusalInItsOrderThenTheQuestion) {
    Session s;
    // Each step mends what the last refusal named and breaks nothing else.
    struct Step {
        std::function<void(NewProtocol&)> edit;
        std::string message;
    };
    // The first step leaves two faults, a colon in the name and a SENDPLS of 0, and the name must
    // be reported first; the 0 surfaces once the name is good. Names in use are matched without
    // regard to case. "Tv" has 2 characters, "ThirteenChars" 13 and "TwelveChars_" 12, the longest
    // allowed. For REPEAT and GREPEAT, 16 is refused and 17 passes.
    const std::vector<Step> steps = {
        {[](NewProtocol& d) { Type(d.CProtIn, "Tv:1"); Type(d.SendPlsIn, "0"); },
         "Protocol name must contain only: a-z,A-Z,0-9,'-','_'"},
        {[](NewProtocol& d) { Type(d.CProtIn, "nec"); }, "The new protocol name is in use"},
        {[](NewProtocol& d) { Type(d.CProtIn, "TEMPLATE"); }, "The new protocol name is in use"},
        {[](NewProtocol& d) { Type(d.CProtIn, "recorded"); }, "The new protocol name is in use"},
        {[](NewProtocol& d) { Type(d.CProtIn, "Tv"); }, "Protocol name must have 3-12 characters"},
        {[](NewProtocol& d) { Type(d.CProtIn, "ThirteenChars"); }, "Protocol name must have 3-12 characters"},
        {[](NewProtocol& d) { Type(d.CProtIn, "TwelveChars_"); }, "SENDPLS must have an integer value greater than 0"},
        {[](NewProtocol& d) { Type(d.SendPlsIn, "-3"); }, "SENDPLS must have an integer value greater than 0"},
        {[](NewProtocol& d) { Type(d.SendPlsIn, "550"); Type(d.RepeatIn, "16"); },
         "REPEAT must have an integer value greater than 16 (or 0)"},
        {[](NewProtocol& d) { Type(d.RepeatIn, "-1"); }, "REPEAT must have an integer value greater than 16 (or 0)"},
        {[](NewProtocol& d) { Type(d.RepeatIn, "17"); Type(d.GRepeatIn, "16"); },
         "GREPEAT must have an integer value greater than 16 (or 0 or 1)"},
        {[](NewProtocol& d) { Type(d.GRepeatIn, "2"); }, "GREPEAT must have an integer value greater than 16 (or 0 or 1)"},
        {[](NewProtocol& d) { Type(d.GRepeatIn, "17"); Type(d.BitGIn, ""); },
         "BITx must not be empty, if no BITG, then BITG=0"},
        {[](NewProtocol& d) { Type(d.BitGIn, "0"); Type(d.Bit0In, "  "); },
         "BITx must not be empty, if no BITG, then BITG=0"},
        {[](NewProtocol& d) { Type(d.Bit0In, "10"); Type(d.Bit1In, ""); },
         "BITx must not be empty, if no BITG, then BITG=0"},
        {[](NewProtocol& d) { Type(d.Bit1In, "01"); Type(d.ProtDesc, "one, two"); },
         "Description cannot contain \",\" character!"},
        {[](NewProtocol& d) { Type(d.ProtDesc, "one two"); Type(d.BitGIn, "012"); }, "BITG must have a binary value"},
        {[](NewProtocol& d) { Type(d.BitGIn, "01"); Type(d.Bit0In, "1 0"); }, "BIT0 must have a binary value"},
        {[](NewProtocol& d) { Type(d.Bit0In, "10"); Type(d.Bit1In, "O1"); }, "BIT1 must have a binary value"},
        {[](NewProtocol& d) { Type(d.Bit1In, "01"); }, kCreateQuestion},
    };
    // Starts at 1 to queue one Ok fewer than there are steps: 20 steps give 19 refusals, and the
    // No below is left for the closing question. A step added to the list keeps this in balance as
    // long as the question stays last.
    for (std::size_t i = 1; i < steps.size(); ++i) s.ui.AnswerMsgBox(MsgBoxResult::Ok);
    s.ui.AnswerMsgBox(MsgBoxResult::No);
    std::vector<std::string> fieldsAfterNo;
    s.RunNew([&](NewProtocol& d) {
        for (const Step& step : steps) {
            step.edit(d);
            Press(d.CreateButton);
        }
        // No: the dialog stays open with its values.
        fieldsAfterNo = {d.CProtIn.Text(), d.RepeatIn.Text(), d.GRepeatIn.Text(), d.Bit1In.Text()};
        EXPECT_TRUE(d.Visible());
        Press(d.CancelButton);
    });
    std::vector<std::string> expected;
    for (const Step& step : steps) expected.push_back(step.message);
    std::vector<std::string> shown = s.Messages();
    // Must stop the test on a mismatch, since back() below needs at least one message.
    ASSERT_EQ(shown.size(), expected.size());
    // The question goes on with the section text, so it is cut to its opening words before the
    // lists are compared.
    shown.back() = shown.back().substr(0, kCreateQuestion.size());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(s.ui.MessageBoxes().back().buttons, ui::MsgBoxButtons::YesNo);
    EXPECT_EQ(s.ui.MessageBoxes().front().buttons, ui::MsgBoxButtons::OkOnly);
    EXPECT_EQ(fieldsAfterNo, (std::vector<std::string>{"TwelveChars_", "17", "17", "01"}));
    EXPECT_EQ(s.folder.ReadConfig(), BeforeText());
}

// Values that would wrap into the accepted range show that the limit is checked before narrowing:
// -32769 cut to 16 bits would become 32767, and -40000 would become 25536. The number with twenty
// digits does not fit in 64 bits either and must get the same message instead of an error of its
// own.
TEST(NewProtocolSave, NumbersBeyondSixteenBitsAreRefusedByTheirOwnField) {
    struct Case {
        const char* sendPls;
        const char* repeat;
        const char* gRepeat;
        const char* message;
    };
    const Case cases[] = {
        {"32768", "40", "40", "SENDPLS must have an integer value greater than 0"},
        {"99999999999999999999", "40", "40", "SENDPLS must have an integer value greater than 0"},
        {"550", "32768", "40", "REPEAT must have an integer value greater than 16 (or 0)"},
        {"550", "-32769", "40", "REPEAT must have an integer value greater than 16 (or 0)"},
        {"550", "40", "32768", "GREPEAT must have an integer value greater than 16 (or 0 or 1)"},
        {"550", "40", "-40000", "GREPEAT must have an integer value greater than 16 (or 0 or 1)"},
        // 32767.5 rounds to the even 32768.
        {"550", "32767.5", "40", "REPEAT must have an integer value greater than 16 (or 0)"},
    };
    for (const Case& c : cases) {
        Session s;
        s.RunNew([&](NewProtocol& d) {
            Fill(d, Typed{.sendPls = c.sendPls, .repeat = c.repeat, .gRepeat = c.gRepeat});
            Press(d.CreateButton);
            // A refused Save leaves the dialog open, so the action has to close it.
            Press(d.CancelButton);
        });
        EXPECT_EQ(s.Messages(), std::vector<std::string>{c.message}) << c.sendPls << " " << c.repeat << " " << c.gRepeat;
        EXPECT_EQ(s.folder.ReadConfig(), BeforeText());
    }
}

TEST(NewProtocolSave, AcceptedNumbersAsTheyAreWritten) {
    struct Case {
        Typed typed;
        // Whole lines as they must stand in the file, key included.
        std::string sendPls, repeat, gRepeat;  // the lines written
    };
    // A half goes to the even neighbour: 550.5 becomes 550 but 551.5 becomes 552, and a GREPEAT of
    // 0.5 becomes the permitted 0. Text after the number is dropped, so "600us" is written as 600.
    // With REPEAT at 0, a GREPEAT of 30 is kept as typed.
    const Case cases[] = {
        {{.repeat = "17", .gRepeat = "17"}, "SENDPLS=550", "REPEAT=17", "GREPEAT=17"},
        // Both gaps: GREPEAT takes REPEAT.
        {{.repeat = "40", .gRepeat = "30"}, "SENDPLS=550", "REPEAT=40", "GREPEAT=40"},
        {{.repeat = "0", .gRepeat = "30"}, "SENDPLS=550", "REPEAT=0", "GREPEAT=30"},
        {{.repeat = "32767", .gRepeat = "-5"}, "SENDPLS=550", "REPEAT=32767", "GREPEAT=-5"},
        // Leading numbers, rounded half to even.
        {{.sendPls = "600us", .repeat = " 40 ", .gRepeat = "1x"}, "SENDPLS=600", "REPEAT=40", "GREPEAT=1"},
        {{.sendPls = "550.5", .repeat = "0", .gRepeat = "0.5"}, "SENDPLS=550", "REPEAT=0", "GREPEAT=0"},
        {{.sendPls = "551.5", .repeat = "0", .gRepeat = "1.49"}, "SENDPLS=552", "REPEAT=0", "GREPEAT=1"},
        {{.sendPls = "32767", .repeat = "0", .gRepeat = "1"}, "SENDPLS=32767", "REPEAT=0", "GREPEAT=1"},
    };
    for (const Case& c : cases) {
        Session s;
        s.RunNew([&](NewProtocol& d) {
            Fill(d, c.typed);
            // No Cancel is needed, since an accepted Save closes the dialog. No answer is queued
            // for the question either, and the save goes through.
            Press(d.CreateButton);
        });
        const std::string section = SectionOf(s.folder.ReadConfig(), "Zapper");
        const std::string context = c.typed.sendPls + " " + c.typed.repeat + " " + c.typed.gRepeat;
        // The line breaks on both sides make this a match of the whole line. Without them
        // "REPEAT=40" would also be found inside "GREPEAT=40", and "GREPEAT=1" inside
        // "GREPEAT=17". If the protocol was not written, the section is empty and the three checks
        // fail.
        EXPECT_NE(section.find("\r\n" + c.sendPls + "\r\n"), std::string::npos) << context << "\n" << section;
        EXPECT_NE(section.find("\r\n" + c.repeat + "\r\n"), std::string::npos) << context << "\n" << section;
        EXPECT_NE(section.find("\r\n" + c.gRepeat + "\r\n"), std::string::npos) << context << "\n" << section;
    }
}

TEST(NewProtocolSave, NewProtocolLandsJustBeforeTheTemplateAndIsSelected) {
    Session s;
    std::vector<std::string> trimmed;
    s.RunNew([&](NewProtocol& d) {
        // The spaces around the name, the description and the number must be gone from the file;
        // the fixture holds the trimmed values.
        Fill(d, Typed{.name = "  Zapper ", .description = " Living room  ", .sendPls = " 550"});
        Press(d.CreateButton);
    });
    const std::string expected = FixtureText("NewProtocol-created.cfg");
    EXPECT_EQ(s.folder.ReadConfig(), expected);
    // The text in memory must match the file, as later edits and the protocol list work from it.
    EXPECT_EQ(s.engine.ConfigText, expected);
    // The question shows the section as it was written.
    const std::string section = SectionOf(expected, "Zapper");
    ASSERT_EQ(s.Messages().size(), 1u);
    // The section ends with a line break of its own, so the one added here leaves a blank line
    // before the closing words.
    EXPECT_EQ(s.Messages()[0],
              kCreateQuestion + "\r\n\r\n" + section + "\r\n" + "Do you want to save it?");
    // The manager shows the new protocol, selected, with its SENDPLS.
    EXPECT_EQ(s.manager->Protocol.ListIndex(), 2);
    EXPECT_EQ(s.manager->Protocol.Text(), "Zapper");
    // The new entry takes index 2, the Template's old place, and moves the Template and Recorded
    // down by one.
    EXPECT_EQ(s.manager->ProtocolEntries(),
              (std::vector<std::string>{"NEC", "SONY", "Zapper", "Template", "Recorded"}));
    EXPECT_EQ(s.engine.CurrentProtocol, "Zapper");
    EXPECT_EQ(s.manager->SendPulse.Text(), "550");
    EXPECT_FALSE(s.dialog->Loaded());
}

TEST(NewProtocolSave, NameKeepsItsLetterCaseAndRc5NeedsALeadIn) {
    Session s;
    s.RunNew([&](NewProtocol& d) {
        Type(d.CProtIn, "MyTv-2");
        Choose(d.GProtoIn, 2);  // RC5: no lead-in
        // Choosing RC5 has emptied BITG, so this first Save is refused; the "0" typed next is how
        // a protocol states that it has no lead-in.
        Press(d.CreateButton);
        Type(d.BitGIn, "0");
        Press(d.CreateButton);
    });
    ASSERT_EQ(s.Messages().size(), 2u);
    EXPECT_EQ(s.Messages()[0], "BITx must not be empty, if no BITG, then BITG=0");
    // The remaining values are RC5's defaults. The empty description still gets its "# " line, and
    // the three pattern keys have a space after the equals sign.
    EXPECT_EQ(SectionOf(s.folder.ReadConfig(), "MyTv-2"),
              "[MyTv-2]\r\n# \r\nGPROTO=2\r\nSENDPLS=850\r\nREPEAT=150\r\nBITG= 0\r\nBIT0= 10\r\n"
              "BIT1= 01\r\nGREPEAT=0\r\n\r\nG10,EMPTY\r\n");
}

TEST(NewProtocolSave, EditReplacesTheParameterBlockOnly) {
    Session s;
    s.RunEdit([&](NewProtocol& d) {
        // The name in Typed is ignored here because the box is locked. REPEAT keeps its default of
        // 40, and as both gaps are above 16 the GREPEAT typed as 30 is written as 40.
        Fill(d, Typed{.description = "Sony TV upstairs", .kind = 2, .sendPls = "610", .bitG = "0",
                      .bit0 = "10", .bit1 = "01", .gRepeat = "30"});
        Press(d.CreateButton);
    });
    // Comparing the whole file shows that the header, the commands and the other sections are
    // untouched.
    const std::string expected = FixtureText("NewProtocol-edited.cfg");
    EXPECT_EQ(s.folder.ReadConfig(), expected);
    ASSERT_EQ(s.Messages().size(), 1u);
    // Unlike the question for a new protocol, this one shows the parameter block without the
    // section header.
    EXPECT_EQ(s.Messages()[0], kEditQuestion +
                                   "\r\n# Sony TV upstairs\r\nGPROTO=2\r\nSENDPLS=610\r\nREPEAT=40\r\n"
                                   "BITG= 0\r\nBIT0= 10\r\nBIT1= 01\r\nGREPEAT=40\r\n\r\nDo you want to save it?");
    // The edited protocol is loaded again with its new parameters.
    EXPECT_EQ(s.manager->Protocol.ListIndex(), 1);
    // The index is still 1, so the counter is what proves that the entry was selected again;
    // without that the manager would go on with the old pulse of 600.
    EXPECT_EQ(s.manager->protocolSelections, 1);
    EXPECT_EQ(s.manager->SendPulse.Text(), "610");
}

// A section without its own GREPEAT line opens with the next section's value, but its block
// cannot be told from the next section's: Save refuses to rewrite it and writes nothing.
TEST(NewProtocolSave, EditOfASectionWithoutItsGrepeatLineWritesNothing) {
    std::string config = BeforeText();
    // Takes out SONY's line alone; the Template's GREPEAT=1 stays and becomes the next one a
    // search from SONY's header meets.
    config.erase(config.find("GREPEAT=45\r\n"), std::string("GREPEAT=45\r\n").size());
    Session s(config);
    std::string opened;
    s.RunEdit([&](NewProtocol& d) {
        opened = d.GRepeatIn.Text();
        Press(d.CreateButton);
        // The dialog is still open after the error and has to be closed here.
        Press(d.CancelButton);
    });
    EXPECT_EQ(opened, "1");  // the Template's
    ASSERT_EQ(s.Messages().size(), 2u);
    EXPECT_EQ(s.Messages()[1], "Error in the configuration file");
    EXPECT_EQ(s.folder.ReadConfig(), config);
    // The text in memory must be left alone as well, or a later save could write a half-made
    // change.
    EXPECT_EQ(s.engine.ConfigText, config);
}

TEST(NewProtocolSave, NoWritesNothingAndCancelLeavesFileAndSelection) {
    Session s;
    s.ui.AnswerMsgBox(MsgBoxResult::No);
    s.RunEdit([&](NewProtocol& d) {
        Fill(d, Typed{});
        Press(d.CreateButton);
        // Changes the boxes once more after the No, so Cancel has unsaved values to discard.
        Choose(d.GProtoIn, 3);
        Press(d.CancelButton);
    });
    EXPECT_EQ(s.folder.ReadConfig(), BeforeText());
    EXPECT_EQ(s.engine.ConfigText, BeforeText());
    EXPECT_EQ(s.manager->Protocol.ListIndex(), 1);
    // Cancel does not select the protocol again, so its state in the engine is not reloaded.
    EXPECT_EQ(s.manager->protocolSelections, 0);

    Session fresh;
    fresh.RunNew([&](NewProtocol& d) {
        Choose(d.GProtoIn, 3);
        Press(d.CancelButton);
    });
    EXPECT_EQ(fresh.folder.ReadConfig(), BeforeText());
    EXPECT_EQ(fresh.manager->Protocol.ListIndex(), 1);
    // Cancel drops the changed boxes without asking.
    EXPECT_TRUE(fresh.Messages().empty());
}

TEST(NewProtocolDelete, TheLastProtocolBeforeTheTemplateGoesAndTheTemplateHeaderStays) {
    Session s;
    // Works on entry 1, SONY, which the session starts with.
    s.RunDelete();
    EXPECT_EQ(s.Messages(), std::vector<std::string>{
                                "Do you want to delete the protocol SONY from the current configuration file?"});
    EXPECT_EQ(s.ui.MessageBoxes()[0].buttons, ui::MsgBoxButtons::YesNo);
    EXPECT_EQ(s.folder.ReadConfig(), FixtureText("NewProtocol-deleted.cfg"));
    EXPECT_EQ(s.manager->ProtocolEntries(), (std::vector<std::string>{"NEC", "Template", "Recorded"}));
    // With SONY gone the selection moves to NEC at index 0, and the engine must follow, or it
    // would still name a protocol that has no section.
    EXPECT_EQ(s.manager->Protocol.ListIndex(), 0);
    EXPECT_EQ(s.engine.CurrentProtocol, "NEC");
    EXPECT_EQ(s.dialog->ProtocolEditMode(), kDeleteProtocolMode);
}

TEST(NewProtocolDelete, RefusalsAndNoChangeNothing) {
    struct Case {
        int entry;
        std::string message;
        bool ask;
    };
    const Case cases[] = {
        {2, "The Template protocol cannot be deleted", false},
        {3, "Recorded is a virtual protocol used to test new commands before save.", false},
        {0, "Do you want to delete the protocol NEC from the current configuration file?", true},
    };
    for (const Case& c : cases) {
        Session s;
        s.manager->Protocol.SetListIndex(c.entry);
        // Queued for the question alone; the two refusals offer no choice.
        if (c.ask) s.ui.AnswerMsgBox(MsgBoxResult::No);
        s.RunDelete();
        EXPECT_EQ(s.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(s.folder.ReadConfig(), BeforeText());
        EXPECT_EQ(s.manager->ProtocolEntries().size(), 4u);
    }
}

// A save that fails (the write fails, or the file would grow past what a load accepts) says
// so, leaves file and text as they were and keeps the dialog open; a second Save once the way
// is clear writes the section once.
TEST(NewProtocolSave, AFailedSaveLosesNothingAndASecondTryWritesOnce) {
    Session s;
    // Held in an optional so that the limit can be lifted by reset() while the dialog is still
    // open, between the two attempts. It starts after the session has been built.
    std::optional<zent::testing::FileSizeLimit> full(std::in_place);
    s.RunNew([&](NewProtocol& d) {
        Fill(d, Typed{});
        Press(d.CreateButton);
        EXPECT_TRUE(d.Visible());
        // Checked between the attempts: if the failed save had left the new section in memory, the
        // second one would add it twice.
        EXPECT_EQ(s.engine.ConfigText, BeforeText());
        full.reset();
        Press(d.CreateButton);
    });
    const std::vector<std::string> shown = s.Messages();
    // The question, the failure and the question again.
    ASSERT_EQ(shown.size(), 3u);
    // rfind with position 0 tests for a prefix; the rest of the message gives the cause and is not
    // compared.
    EXPECT_EQ(shown[1].rfind("The configuration file could not be saved.\r\n", 0), 0u) << shown[1];
    EXPECT_EQ(s.ui.MessageBoxes()[1].icon, ui::MsgBoxIcon::Critical);
    // The same fixture as for a save that works the first time, which proves that the section is
    // there once.
    EXPECT_EQ(s.folder.ReadConfig(), FixtureText("NewProtocol-created.cfg"));
}

TEST(NewProtocolDelete, AFailedSaveKeepsTheProtocolAndTheList) {
    Session s;
    {
        // The inner scope ends the limit as soon as the delete has been tried.
        zent::testing::FileSizeLimit full;
        s.RunDelete();
    }
    ASSERT_EQ(s.Messages().size(), 2u);
    EXPECT_EQ(s.Messages()[1].rfind("The configuration file could not be saved.\r\n", 0), 0u) << s.Messages()[1];
    EXPECT_EQ(s.folder.ReadConfig(), BeforeText());
    EXPECT_EQ(s.engine.ConfigText, BeforeText());
    EXPECT_EQ(s.manager->ProtocolEntries().size(), 4u);
    // The list and its selection must still show SONY, because its section is still in the file.
    EXPECT_EQ(s.manager->Protocol.ListIndex(), 1);
}

// A recording of a family the kind list does not name leaves the list without a choice; the
// protocol is then written as Custom rather than with a kind no sender knows.
TEST(NewProtocolSave, NoKindChosenIsWrittenAsCustom) {
    Session s;
    s.manager->Protocol.SetListIndex(3);  // Recorded
    s.manager->recording = {"G1010", "4", "N", "0", "600"};
    // Family 7 selects no kind and brings no patterns, so the three set below reach the boxes
    // unchanged.
    s.engine.GenericKind = 7;
    s.engine.Protocol.BitG = "0";
    s.engine.Protocol.Bit0 = "10";
    s.engine.Protocol.Bit1 = "110";
    s.RunNew([&](NewProtocol& d) {
        EXPECT_EQ(d.GProtoIn.ListIndex(), -1);
        // The name and both repeat boxes open empty for this family, so they are typed here before
        // Save.
        Type(d.CProtIn, "Odd");
        Type(d.RepeatIn, "0");
        Type(d.GRepeatIn, "0");
        Press(d.CreateButton);
    });
    EXPECT_EQ(SectionOf(s.folder.ReadConfig(), "Odd"),
              "[Odd]\r\n# \r\nGPROTO=3\r\nSENDPLS=600\r\nREPEAT=0\r\nBITG= 0\r\nBIT0= 10\r\n"
              "BIT1= 110\r\nGREPEAT=0\r\n\r\nG10,EMPTY\r\n");
}

TEST(NewProtocolSave, AFileGrowingPastItsLimitIsRefusedWhole) {
    std::string config = BeforeText();
    // Room for a few lines more, not for the new section.
    const std::string filler = "G0101,F\r\n";
    // The filler line is 9 bytes long, so the loop stops with 61 to 69 bytes left below the limit
    // less nothing else: the file still loads, but the new section of about 117 bytes cannot fit.
    std::string lines;
    while (config.size() + lines.size() + filler.size() < engine::kLastPosition - 60) lines += filler;
    // The lines go in front of an existing command, so they are read as further commands of its
    // section. The marker must occur in the fixture, or insert throws.
    config.insert(config.find("G010010010000,Mute"), lines);
    Session s(config);
    s.RunNew([&](NewProtocol& d) {
        Fill(d, Typed{});
        Press(d.CreateButton);
        Press(d.CancelButton);
    });
    ASSERT_EQ(s.Messages().size(), 2u);
    // The second line names the cause: the size is refused, not the write.
    EXPECT_EQ(s.Messages()[1], "The configuration file could not be saved.\r\nOverflow");
    EXPECT_EQ(s.folder.ReadConfig(), config);
    // Neither the file nor the text in memory may hold part of the section.
    EXPECT_EQ(s.engine.ConfigText, config);
}

// The manager is hidden and disabled while the dialog is open, within its own modal session,
// and is visible and enabled again however the dialog ends.
struct WayOut {
    const char* what;
    // Has to end with the dialog closed, since RunNew returns after that.
    DialogAction action;
};

class NewProtocolWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(NewProtocolWayOut, BringsTheManagerBack) {
    Session s;
    s.RunNew(GetParam().action);
    // Without this, a dialog that did not open would leave the recorded state at its initial
    // values, and the checks below would say nothing about the manager.
    ASSERT_TRUE(s.whileOpen.seen);
    EXPECT_FALSE(s.whileOpen.visible);
    EXPECT_FALSE(s.whileOpen.enabled);
    EXPECT_TRUE(s.whileOpen.inModalSession);
    EXPECT_TRUE(s.managerAfter.visible);
    EXPECT_TRUE(s.managerAfter.enabled);
    EXPECT_TRUE(s.managerAfter.inModalSession);
    EXPECT_FALSE(s.dialog->Loaded());
}

// The close box is played by Unload, which passes by both buttons. The last case makes sure that a
// refusal, which keeps the dialog open, does not upset the return of the manager when Cancel
// follows.
INSTANTIATE_TEST_SUITE_P(
    Paths, NewProtocolWayOut,
    ::testing::Values(WayOut{"Save", [](NewProtocol& d) { Fill(d, Typed{}); Press(d.CreateButton); }},
                      WayOut{"Cancel", [](NewProtocol& d) { Press(d.CancelButton); }},
                      WayOut{"CloseBox", [](NewProtocol& d) { d.Unload(); }},
                      WayOut{"RefusedThenCancel",
                             [](NewProtocol& d) {
                                 Type(d.SendPlsIn, "0");
                                 Press(d.CreateButton);
                                 Press(d.CancelButton);
                             }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zent::manager::testing
