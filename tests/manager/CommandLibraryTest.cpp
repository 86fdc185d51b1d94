// The command library: choosing protocols and commands, storing a validated code under a new
// name, deleting commands, and the placeholder line of an empty protocol.
#include <gtest/gtest.h>

#include "LibraryBench.h"

namespace zent::manager {
namespace {

using testing::kLearnEntry;
using testing::kNecEntry;
using testing::kRc5Entry;
using testing::kRecordedEntry;
using testing::kTemplateEntry;
using testing::LibraryBench;
using testing::LibraryText;
using testing::WithProtocolIndex;
using Strings = std::vector<std::string>;

// Not in the "before" library, so no duplicate check stops it. It follows the pattern of the
// stored NEC codes, where the fourth byte is the third inverted: 10100000, then 01011111. Power
// has 00010000 in that place and VolUp 01000000.
const std::string kNewNec = "G00000000111111111010000001011111";
const std::string kSonyOne = "G000000010000";
// The second line of this prompt is also the whole message a refused name gets, kNameRule. The two
// texts are compared separately, so a change of wording has to reach both.
constexpr const char* kNamePrompt =
    "Enter the name for the new command.\r\nUse only a-z, A-Z,'-','_' characters";
constexpr const char* kNameRule = "Use only a-z, A-Z,'-','_' characters";

// Gives each test its own bench, opened on the "before" library with NEC selected. form and engine
// are references into bench, so bench has to stay declared first. Tests queue the answers, act
// through UserSelect and UserClick, then compare up to three places that can differ: the file, the
// engine's ConfigText and the list the window shows.
class Library : public ::testing::Test {
protected:
    LibraryBench bench;
    Form1& form = bench.form;
    engine::ZentMod& engine = bench.engine;
};

// --- choosing protocols and commands ----------------------------------------------------------

TEST_F(Library, OpeningWritesNothingAndSelectsTheSavedProtocol) {
    EXPECT_EQ(bench.File(), LibraryText("before"));
    EXPECT_EQ(bench.Entries(form.Protocol), (Strings{"NEC", "LEARN", "RC5", "Template", "Recorded"}));
    EXPECT_EQ(form.Protocol.ListIndex(), kNecEntry);
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"Power", "VolUp"}));
    EXPECT_EQ(form.SendCmd.Text(), "Power");
    EXPECT_EQ(form.CodeStr.Text(), "G00000000111111110001000011101111");
}

TEST_F(Library, ChoosingAStoredProtocolLoadsItsValuesAndCommands) {
    form.Protocol.UserSelect(kRc5Entry);
    EXPECT_EQ(engine.CurrentProtocol, "RC5");
    EXPECT_EQ(engine.Settings.ProtocolIndex, kRc5Entry);
    // The value is the zero-based place in the list: NEC 0, LEARN 1, RC5 2.
    EXPECT_NE(engine.ConfigText.find("PROTOCOL= 2\r\n"), std::string::npos);
    EXPECT_EQ(bench.File(), LibraryText("before")) << "the index reaches the file with the next save";
    EXPECT_EQ(form.SendPulse.Text(), " 850");
    EXPECT_EQ(engine.GenericKind, 2);
    EXPECT_EQ(engine.Protocol.Repeat, 150);
    EXPECT_EQ(engine.Protocol.Bit0, "10");
    EXPECT_EQ(form.Protocol.BackColor(), ui::kCyan);
    EXPECT_EQ(form.SendCmd.BackColor(), ui::kCyan);
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"Standby", "Long"}));
    EXPECT_EQ(form.CodeStr.Text(), "G11000101001100");

    // Long's code is Standby's G11000101001100 with 11 added. A lookup that accepted a shared
    // beginning could stop at Standby and leave the shorter code in the box.
    form.SendCmd.UserSelect(1);
    EXPECT_EQ(form.CodeStr.Text(), "G1100010100110011") << "the whole name, not the first that begins alike";
}

TEST_F(Library, ChoosingRecordedOffersOnlyRecordedInGreen) {
    // Recorded is a list entry without a section in the file, so there is no code or unit to load
    // and both boxes end up empty.
    form.Protocol.UserSelect(kRecordedEntry);
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"Recorded"}));
    EXPECT_EQ(form.SendCmd.ListIndex(), 0);
    EXPECT_EQ(form.Protocol.BackColor(), ui::kGreen);
    EXPECT_EQ(form.SendCmd.BackColor(), ui::kGreen);
    EXPECT_EQ(form.CodeStr.Text(), "");
    EXPECT_EQ(form.SendPulse.Text(), "");
}

// --- store: the refusals in their order ---------------------------------------------------------

struct Refusal {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* what;
    int protocolEntry;
    // Written over the state ShowValidated leaves, so a row can show a code that has not been
    // validated.
    bool validated;
    std::string code;
    std::string message;
};

// Library already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class StoreRefusal : public Library, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StoreRefusal, ShowsItsMessageAndChangesNothing) {
    const Refusal& r = GetParam();
    // The protocol has to be chosen first, because choosing one loads its own code into the box
    // and would replace the row's code.
    form.Protocol.UserSelect(r.protocolEntry);
    bench.ShowValidated(r.code);
    engine.ValidationState.Validated = r.validated;
    // Taken after the selection, which rewrites PROTOCOL= in the text. Taken earlier, it would
    // differ for the Template and Recorded rows although the store changed nothing.
    const std::string before = engine.ConfigText;
    form.SaveCmdButton.UserClick();
    EXPECT_EQ(bench.Messages(), (Strings{r.message}));
    EXPECT_TRUE(bench.ui.InputBoxes().empty()) << "no name is asked for";
    EXPECT_EQ(engine.ConfigText, before);
    EXPECT_EQ(bench.File(), LibraryText("before"));
}

// The rows follow the order of the checks: read-only protocol, validation, form of the code,
// duplicate. The first three rows would fail a later check too, since "x" is not validated and not
// a code, so their messages prove which check runs first. Standby's code belongs to RC5 while NEC
// is selected, which shows that the duplicate search covers the other sections as well as the
// current one.
INSTANTIATE_TEST_SUITE_P(
    InOrder, StoreRefusal,
    ::testing::Values(
        // Template comes first, even for a code that is neither validated nor usable.
        Refusal{"Template", kTemplateEntry, false, "x", "This protocol is read-only."},
        Refusal{"Recorded", kRecordedEntry, false, "x", "This is a virtual read-only protocol!"},
        Refusal{"NotValidated", kNecEntry, false, "x",
                "The command is not yet validated. Pres again Record button to validate"},
        Refusal{"TwoCharacters", kNecEntry, true, "G1", "The code you want to save is invalid."},
        Refusal{"AnX", kNecEntry, true, "G10x01", "The code you want to save is invalid."},
        Refusal{"SecondG", kNecEntry, true, "G10G01", "The code you want to save is invalid."},
        // Neither could be read back as a command line of the section.
        Refusal{"NoLeadingG", kNecEntry, true, "0101010", "The code you want to save is invalid."},
        Refusal{"NotBits", kNecEntry, true, "G101201", "The code you want to save is invalid."},
        Refusal{"StoredInAnotherProtocol", kNecEntry, true, "G11000101001100",
                "This command exist as Standby"},
        Refusal{"StoredInThisProtocol", kNecEntry, true, "G00000000111111110100000010111111",
                "This command exist as VolUp"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

// The twelve bits 110001010011 are Standby's fourteen without the final 00. The duplicate check
// must compare whole codes, or this one would be refused as Standby.
TEST_F(Library, ACodeThatOnlyBeginsAStoredCodeIsNew) {
    form.Protocol.UserSelect(kRc5Entry);
    bench.ShowValidated("G110001010011");
    bench.ui.AnswerInputBox("Short");
    form.SaveCmdButton.UserClick();
    EXPECT_TRUE(bench.Messages().empty());
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"Standby", "Long", "Short"}));
}

// --- store: the name ------------------------------------------------------------------------------

TEST_F(Library, TheNameIsAskedAgainUntilItIsAcceptedAndTheLineFollowsTheLastCommand) {
    bench.ShowValidated(" " + kNewNec + " ");  // the code box's text is trimmed
    // Two answers break the character rule, with a space and with a dot. The next two match VolUp
    // and Power when case is ignored. Vol is accepted although VolUp begins with it. That makes
    // five input boxes and four messages.
    for (const char* answer : {"Vol Up", "Vol.Up", "volup", "POWER", "Vol"}) bench.ui.AnswerInputBox(answer);
    form.SaveCmdButton.UserClick();

    EXPECT_EQ(bench.Messages(), (Strings{kNameRule, kNameRule, "This command name is in use for the current protocol.",
                                         "This command name is in use for the current protocol."}));
    ASSERT_EQ(bench.ui.InputBoxes().size(), 5u);
    EXPECT_EQ(bench.ui.InputBoxes()[0].prompt, kNamePrompt);
    EXPECT_EQ(bench.ui.InputBoxes()[0].title, "Input new command name");
    EXPECT_EQ(bench.ui.InputBoxes()[0].defaultText, "");
    EXPECT_EQ(bench.File(), LibraryText("stored-nec"));
    EXPECT_EQ(engine.ConfigText, LibraryText("stored-nec"));
    EXPECT_EQ(engine.CurrentCommand, "Vol");
    // A store uses up the validation, so a second click cannot store again without a new one.
    EXPECT_FALSE(engine.ValidationState.Validated);
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kButtonFace);
    EXPECT_EQ(form.IRCommand.Caption(), "NEC&&Vol") << "shown as NEC&Vol";
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"Power", "VolUp", "Vol"}));
    EXPECT_EQ(form.SendCmd.Text(), "Vol");
    // The box now holds the code without the blanks it was given, the same form the file received.
    EXPECT_EQ(form.CodeStr.Text(), kNewNec);
}

// The name check must look at the names of the current protocol's commands, not search the
// section's text. The last name also shows that digits, '-' and '_' are accepted.
TEST_F(Library, ANameInsideALongerNameTheDescriptionOrAKeyIsFree) {
    // "Pow" begins Power, "TV" is in the description, "BIT" begins BITG=.
    const std::vector<std::pair<std::string, std::string>> stores = {
        {"G0101010101", "Pow"}, {"G0101010110", "TV"}, {"G0101011010", "BIT"}, {"G0101101010", "with-digits_9"}};
    for (const auto& [code, name] : stores) {
        // Needed on every pass, because the store before it cleared the validation. The four codes
        // differ from each other and from the stored ones, so no duplicate message can appear.
        bench.ShowValidated(code);
        bench.ui.AnswerInputBox(name);
        form.SaveCmdButton.UserClick();
    }
    EXPECT_TRUE(bench.Messages().empty());
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"Power", "VolUp", "Pow", "TV", "BIT", "with-digits_9"}));
}

TEST_F(Library, StoringNeedsAFreshValidation) {
    bench.ShowValidated(kNewNec);
    bench.ui.AnswerInputBox("Vol");
    form.SaveCmdButton.UserClick();
    // This code is well formed and not stored anywhere, so the missing validation is the one
    // reason left to refuse it. Changing the text of the box does not validate it.
    form.CodeStr.SetText("G0101010101");
    form.SaveCmdButton.UserClick();
    EXPECT_EQ(bench.Messages(), (Strings{"The command is not yet validated. Pres again Record button to validate"}));
}

TEST_F(Library, CancelOrABlankNameStoresNothing) {
    bench.ShowValidated(kNewNec);
    bench.ui.CancelInputBox();
    form.SaveCmdButton.UserClick();
    // Blanks alone count as cancelling: no rule message appears and the name is not asked for
    // again, unlike the blank inside "Vol Up".
    bench.ui.AnswerInputBox("   ");
    form.SaveCmdButton.UserClick();
    EXPECT_EQ(bench.ui.InputBoxes().size(), 2u);
    EXPECT_TRUE(bench.Messages().empty());
    EXPECT_EQ(bench.File(), LibraryText("before"));
    EXPECT_TRUE(engine.ValidationState.Validated) << "the code may still be stored";
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kGreen);
}

// The store has to undo its change to the text when the save fails. Otherwise the command would
// sit in memory, missing from the list, and reach the file with some later save.
TEST_F(Library, AFailedSaveKeepsTheTextAsTheFileHasIt) {
    bench.ShowValidated(kNewNec);
    bench.ui.AnswerInputBox("Vol");
    const std::string before = engine.ConfigText;
    // The file must go first, since a directory cannot be created under a name that is taken.
    std::filesystem::remove(bench.folder.ConfigPath());
    std::filesystem::create_directory(bench.folder.ConfigPath());  // the file cannot be replaced
    form.SaveCmdButton.UserClick();
    ASSERT_EQ(bench.Messages().size(), 1u);
    EXPECT_NE(bench.Messages()[0].find("could not be saved"), std::string::npos) << bench.Messages()[0];
    EXPECT_EQ(engine.ConfigText, before);
    // The validation survives a failed save, so the person can try again without recording the
    // command anew.
    EXPECT_TRUE(engine.ValidationState.Validated);
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"Power", "VolUp"}));
}

TEST(LibraryLimits, AStoreBeyondTheTextsLimitIsRefusedWithoutAChange) {
    // The NEC section's description fills the text to a few characters below its limit.
    std::string text = LibraryText("before");
    // Must match the library text exactly. If it is not found, replace gets npos as its position
    // and throws std::out_of_range, which fails the test instead of running it on a short text.
    const std::string description = "# NEC TV and its BITG and GREPEAT keys";
    // Leaves the text at 32757 characters, ten below 32767. The new line needs 39: 33 for the
    // code, 1 for the comma, 3 for Vol and 2 for the line end. The result would be 32796.
    const std::size_t room = 32767 - text.size() - 10;
    text.replace(text.find(description), description.size(), description + std::string(room, '.'));
    LibraryBench bench(text);
    bench.ShowValidated(kNewNec);
    bench.ui.AnswerInputBox("Vol");
    const std::string before = bench.engine.ConfigText;
    bench.form.SaveCmdButton.UserClick();
    ASSERT_EQ(bench.Messages().size(), 1u);
    EXPECT_EQ(bench.Messages()[0], "Overflow") << "the engine's error, shown";
    EXPECT_EQ(bench.engine.ConfigText, before);
    // The file is untouched as well, so the error stops the store before anything is saved.
    EXPECT_EQ(bench.File(), text);
    EXPECT_EQ(bench.Entries(bench.form.SendCmd), (Strings{"Power", "VolUp"}));
}

// --- the placeholder ------------------------------------------------------------------------------

TEST_F(Library, TheFirstRealCommandOfAnEmptyProtocolReplacesThePlaceholder) {
    form.Protocol.UserSelect(kLearnEntry);
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"EMPTY"}));
    bench.ShowValidated(kSonyOne);
    bench.ui.AnswerInputBox("One");
    form.SaveCmdButton.UserClick();

    EXPECT_TRUE(bench.Messages().empty());
    // Saved with the placeholder; the text drops it at once, the file with the next save.
    EXPECT_EQ(bench.File(), LibraryText("learn-saved"));
    // The text and the file differ here on purpose: the placeholder is removed after the save.
    // Comparing one with the other at this point would fail.
    EXPECT_EQ(engine.ConfigText, LibraryText("learn-one"));
    EXPECT_EQ(engine.CountCommands(), 1);
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"EMPTY", "One"})) << "the list was filled before";
    EXPECT_EQ(form.SendCmd.Text(), "One");
    EXPECT_EQ(engine.CurrentCommand, "One");

    // Leaving the protocol and coming back fills the list again from the text, which no longer has
    // the placeholder. It also puts PROTOCOL= back to LEARN, as the final comparison needs.
    form.Protocol.UserSelect(kNecEntry);
    form.Protocol.UserSelect(kLearnEntry);
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"One"}));
    form.OKButton.UserClick();
    EXPECT_EQ(bench.File(), LibraryText("learn-one"));
}

TEST(LibraryPlaceholder, ACommandThePersonNamedEmptyIsNotThePlaceholder) {
    std::string text = LibraryText("before");
    const std::string placeholder = "GREPEAT=40\r\n\r\nG10,EMPTY\r\n";
    // Differs from the placeholder in both its code and the case of its name, so the test does not
    // tell which of the two decides.
    text.replace(text.find(placeholder), placeholder.size(), "GREPEAT=40\r\n\r\nG0110011,Empty\r\n");
    LibraryBench bench(text);
    bench.form.Protocol.UserSelect(kLearnEntry);
    bench.ShowValidated(kSonyOne);
    bench.ui.AnswerInputBox("One");
    bench.form.SaveCmdButton.UserClick();
    // Ending the search text with [RC5] pins the new line to the end of the section, after the
    // command that was there.
    EXPECT_NE(bench.engine.ConfigText.find("G0110011,Empty\r\nG000000010000,One\r\n[RC5]"), std::string::npos);
    // Nothing was dropped after the save, so text and file agree, unlike after a store that
    // replaces the placeholder.
    EXPECT_EQ(bench.engine.ConfigText, bench.File());
}

TEST(LibraryDelete, DeletingTheLastRealCommandPutsThePlaceholderBack) {
    LibraryBench one(LibraryText("learn-one"));
    one.form.Protocol.UserSelect(kLearnEntry);
    ASSERT_EQ(one.form.SendCmd.Text(), "One");
    one.ui.AnswerMsgBox(ui::MsgBoxResult::Yes);
    one.form.DeleteCmdButton.UserClick();

    ASSERT_EQ(one.ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(one.ui.MessageBoxes()[0].prompt, "Do you want to delete the command One from the current protocol?");
    EXPECT_EQ(one.ui.MessageBoxes()[0].buttons, ui::MsgBoxButtons::YesNo);
    EXPECT_EQ(one.File(), LibraryText("learn-none")) << "saved before the placeholder goes back";
    // Choosing LEARN rewrote PROTOCOL= in the text, so "before" needs LEARN's index in place of
    // NEC's to be comparable.
    const std::string placeholderBack = WithProtocolIndex(LibraryText("before"), kLearnEntry);
    EXPECT_EQ(one.engine.ConfigText, placeholderBack);
    EXPECT_EQ(one.Entries(one.form.SendCmd), (Strings{"EMPTY"}));
    one.form.OKButton.UserClick();
    EXPECT_EQ(one.File(), placeholderBack);
}

TEST_F(Library, ThePlaceholderAloneCannotBeDeleted) {
    form.Protocol.UserSelect(kLearnEntry);
    form.DeleteCmdButton.UserClick();
    // The refusal is the single message: no question comes first, so no answer is queued.
    EXPECT_EQ(bench.Messages(), (Strings{"There are no more commands to delete"}));
    EXPECT_EQ(engine.ConfigText.find("G10,EMPTY\r\n[RC5]") != std::string::npos, true);
}

// This is the file a first store leaves behind, with EMPTY and One side by side. Once EMPTY is
// deleted a real command remains, so no placeholder is put back and the file matches "learn-one"
// at once.
TEST(LibraryDelete, ThePlaceholderBesideOtherCommandsIsAskedForLikeAnyOther) {
    LibraryBench bench(LibraryText("learn-saved"));
    bench.form.Protocol.UserSelect(kLearnEntry);
    ASSERT_EQ(bench.form.SendCmd.Text(), "EMPTY");
    bench.ui.AnswerMsgBox(ui::MsgBoxResult::Yes);
    bench.form.DeleteCmdButton.UserClick();
    EXPECT_EQ(bench.Messages(), (Strings{"Do you want to delete the command EMPTY from the current protocol?"}));
    EXPECT_EQ(bench.File(), LibraryText("learn-one"));
    EXPECT_EQ(bench.Entries(bench.form.SendCmd), (Strings{"One"}));
}

// --- delete ---------------------------------------------------------------------------------------

TEST_F(Library, DeletingACommandRemovesItsWholeLineOnly) {
    form.SendCmd.UserSelect(1);
    bench.ui.AnswerMsgBox(ui::MsgBoxResult::Yes);
    form.DeleteCmdButton.UserClick();
    std::string expected = LibraryText("before");
    // Includes the line end, so a delete that left an empty line behind would fail the comparison.
    const std::string line = "G00000000111111110100000010111111,VolUp\r\n";
    expected.erase(expected.find(line), line.size());
    EXPECT_EQ(bench.File(), expected);
    EXPECT_EQ(engine.ConfigText, expected);
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"Power"}));
    // The deleted command was the selected one, so the selection moves to the command that
    // remains.
    EXPECT_EQ(form.SendCmd.Text(), "Power");
}

TEST_F(Library, NoKeepsTheCommand) {
    bench.ui.AnswerMsgBox(ui::MsgBoxResult::No);
    form.DeleteCmdButton.UserClick();
    EXPECT_EQ(bench.Messages().size(), 1u);
    EXPECT_EQ(engine.ConfigText.find("Power") != std::string::npos, true);
    EXPECT_EQ(bench.File(), LibraryText("before"));
    EXPECT_EQ(bench.Entries(form.SendCmd), (Strings{"Power", "VolUp"}));
}

TEST_F(Library, TemplateAndRecordedRefuseADelete) {
    form.Protocol.UserSelect(kTemplateEntry);
    form.DeleteCmdButton.UserClick();
    form.Protocol.UserSelect(kRecordedEntry);
    form.DeleteCmdButton.UserClick();
    // Both refusals come without a question. The two selections changed PROTOCOL= in the text, but
    // a refused delete does not save, so the file keeps its old index.
    EXPECT_EQ(bench.Messages(), (Strings{"This protocol is read-only.", "This is a virtual read-only protocol!"}));
    EXPECT_EQ(bench.File(), LibraryText("before"));
}

}  // namespace
}  // namespace zent::manager
