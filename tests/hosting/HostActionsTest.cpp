// The host actions table and its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ConfigFixture.h"
#include "zent/hosting/runtime/AtomicFile.h"
#include "zent/hosting/plugins/HostActions.h"

namespace zent::hosting {
namespace {

TEST(HostActionsText, ReadsTabSeparatedPairsAndSaysWhichLinesAreNot) {
    const ParsedActions parsed = ParseHostActions(
        "# remark\r\nTV-on\tAmp-on\r\n\nno tab here\nTV-off\tAmp-off\n\tmissing input\n");
    ASSERT_EQ(parsed.Actions.size(), 2u);
    EXPECT_EQ(parsed.Actions[0], (HostAction{"TV-on", "Amp-on"}));
    EXPECT_EQ(parsed.Actions[1], (HostAction{"TV-off", "Amp-off"}));
    ASSERT_EQ(parsed.Problems.size(), 2u);
    EXPECT_EQ(parsed.Problems[0].rfind("line 4:", 0), 0u);
    EXPECT_EQ(parsed.Problems[1].rfind("line 6:", 0), 0u);
}

TEST(HostActionsText, WhatIsWrittenReadsBackTheSame) {
    const std::vector<HostAction> actions{{"A b", "C&d"}, {"A b", "E"}};
    EXPECT_EQ(ParseHostActions(FormatHostActions(actions)).Actions, actions);
}

TEST(HostActionTable, EachChangeIsSavedAndAFreshTableReadsIt) {
    fixture::TempFolder folder;
    const auto file = folder.Path() / kHostActionsFileName;
    HostActionTable table(file);
    EXPECT_TRUE(table.Load().empty());  // no file yet: an empty table
    table.Add({"TV-on", "Amp-on"});
    table.Add({"TV-on", "Light-on"});
    EXPECT_EQ(table.OutputsFor("TV-on"), (std::vector<std::string>{"Amp-on", "Light-on"}));
    EXPECT_TRUE(table.Remove({"TV-on", "Amp-on"}));
    EXPECT_FALSE(table.Remove({"TV-on", "Amp-on"}));

    HostActionTable again(file);
    again.Load();
    EXPECT_EQ(again.All(), (std::vector<HostAction>{{"TV-on", "Light-on"}}));
    // Only the file itself is in the folder: no temporary file stayed behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(HostActionTable, ABadActionChangesNeitherTableNorFile) {
    fixture::TempFolder folder;
    HostActionTable table(folder.Path() / kHostActionsFileName);
    table.Add({"TV-on", "Amp-on"});
    const std::string before = ReadWholeFile(table.File());
    EXPECT_THROW(table.Add({"bad\tid", "Amp-on"}), std::runtime_error);
    EXPECT_THROW(table.Add({"", "Amp-on"}), std::runtime_error);
    EXPECT_EQ(table.All().size(), 1u);
    EXPECT_EQ(ReadWholeFile(table.File()), before);
}

// What is accepted must read back: every action the table takes is there after a restart,
// and what the file could not give back (a comment, a blank line) is refused up front.
TEST(HostActionTable, AcceptsOnlyActionsThatReadBack) {
    const HostAction cases[] = {
        {"#TV-on", "Amp-on"}, {" ", "Amp-on"}, {"TV-on", " \t"}, {"  ", "  "},
        {"TV-on", "#Amp-on"}, {" TV-on", "Amp-on "}, {"Séjour", "Amp"},
    };
    fixture::TempFolder folder;
    HostActionTable table(folder.Path() / kHostActionsFileName);
    for (const HostAction& action : cases) {
        if (ActionProblem(action)) {
            EXPECT_THROW(table.Add(action), std::runtime_error) << action.InputEventID;
        } else {
            table.Add(action);
        }
    }
    EXPECT_EQ(table.All().size(), 3u);  // the last three
    HostActionTable again(table.File());
    EXPECT_TRUE(again.Load().empty());
    EXPECT_EQ(again.All(), table.All());
}

TEST(HostActionTable, AFileThatCannotBeReplacedKeepsTheTableAsItWas) {
    fixture::TempFolder folder;
    const auto file = folder.Path() / kHostActionsFileName;
    HostActionTable table(file);
    table.Add({"TV-on", "Amp-on"});
    // A folder now stands where the file was: the rename over it fails.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_THROW(table.Add({"TV-off", "Amp-off"}), std::runtime_error);
    EXPECT_EQ(table.All(), (std::vector<HostAction>{{"TV-on", "Amp-on"}}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    fixture::TempFolder folder;
    const auto file = folder.Path() / "tovrel.cfg";
    WriteFileAtomically(file, "old text that is longer");
    WriteFileAtomically(file, "new");
    EXPECT_EQ(ReadWholeFile(file), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_THROW(WriteFileAtomically(folder.Path() / "no-such-folder" / "x", "t"),
                 std::runtime_error);
}

}  // namespace
}  // namespace zent::hosting

namespace zent::hosting {
namespace {

// The host's actions are saved by the same writer as tovrel.cfg: a file reached through a
// link is replaced behind the link, which stays, and the file keeps its permission bits; the
// temporary names it uses are the ones a later start clears.
TEST(HostActionTable, ASaveThroughALinkReplacesTheFileBehindItAndKeepsItsMode) {
    fixture::TempFolder folder;
    const auto real = folder.Path() / "kept" / "actions.txt";
    std::filesystem::create_directory(real.parent_path());
    std::ofstream(real) << "Old\tAction\n";
    std::filesystem::permissions(real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto link = folder.Path() / kHostActionsFileName;
    std::filesystem::create_symlink(real, link);

    HostActionTable table(link);
    table.Load();
    table.Add({"TV-on", "Amp-on"});

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), FormatHostActions({{"Old", "Action"}, {"TV-on", "Amp-on"}}));
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(real.parent_path()), {}), 1);
}

TEST(HostActionTable, LeftoversOfEitherNamingAreClearedAtLoadAndOthersStay) {
    fixture::TempFolder folder;
    const auto file = folder.Path() / kHostActionsFileName;
    const std::vector<std::string> leftovers{"hostactions.txt.tmp-42", ".hostactions.txt.Ab3xZ9"};
    const std::vector<std::string> others{"hostactions.txt.tmp-", ".hostactions.txt.Ab3x", "other.txt.tmp-1"};
    for (const auto& name : leftovers) std::ofstream(folder.Path() / name) << "half";
    for (const auto& name : others) std::ofstream(folder.Path() / name) << "not ours";
    HostActionTable table(file);
    table.Load();
    for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(folder.Path() / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(folder.Path() / name)) << name;
}

TEST(AtomicFile, AFailureNamesTheFileAndTheSystemsReason) {
    fixture::TempFolder folder;
    const auto file = folder.Path() / "no-such-folder" / "x";
    try {
        WriteFileAtomically(file, "t");
        ADD_FAILURE() << "a file in a missing folder was written";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write " + file.string() + ": No such file or directory");
    }
}

}  // namespace
}  // namespace zent::hosting
