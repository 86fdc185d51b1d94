// The install step: it makes a missing file and table, and leaves an existing table, its
// rows and a file that is no database exactly as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "EventStoreFixture.h"
#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/events/Data.h"
#include "zent/events/DataError.h"

namespace zent::dbinit {
namespace {

using events::testing::RawDatabase;

// Reads in binary mode so that the comparison covers the exact bytes. A file that cannot be opened
// gives an empty string.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the folder exists when a test starts. The database file is left for the test or the setup
// step to make.
class EventDatabaseSetupTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder.Path() / "inputZent.mdb"; }
    events::testing::TempFolder folder;
};

// The second run must report AlreadyPresent and keep the row inserted between the two, so the
// install step can be repeated. The inner block ends the raw connection before that run.
TEST_F(EventDatabaseSetupTest, CreatesFileAndTableThenLeavesThemAlone) {
    EXPECT_EQ(SetUpEventDatabase(File()), SetupOutcome::CreatedFile);
    {
        RawDatabase raw(File());
        ASSERT_TRUE(raw.HasEventTable());
        events::testing::InsertEvent(raw, {"e1", "Lamp", "", "NEC&Power", 1, 2});
    }
    EXPECT_EQ(SetUpEventDatabase(File()), SetupOutcome::AlreadyPresent);
    EXPECT_EQ(RawDatabase(File()).EventRows(),
              (std::vector<std::vector<std::string>>{{"e1", "Lamp", "", "NEC&Power", "1", "2"}}));
}

// The file is there but lacks the event table, which is a different outcome from making the file.
TEST_F(EventDatabaseSetupTest, AddsTheTableToAnExistingDatabase) {
    RawDatabase(File()).Execute("create table notes (x)");
    EXPECT_EQ(SetUpEventDatabase(File()), SetupOutcome::AddedTable);
    EXPECT_TRUE(RawDatabase(File()).HasEventTable());
}

// The stored row breaks the real table's rules with a Null name, 5 as the yes/no value and a zone
// of 99999. Setup goes by the table's presence alone, so it neither converts nor rejects what it
// finds.
TEST_F(EventDatabaseSetupTest, ExistingTableOfAnotherShapeIsNotTouched) {
    events::testing::MakeLooseEventTable(File());
    {
        RawDatabase raw(File());
        events::testing::InsertEvent(raw, {"e1", events::SqlValue(), "", "x", 5, 99999});
    }
    EXPECT_EQ(SetUpEventDatabase(File()), SetupOutcome::AlreadyPresent);
    EXPECT_EQ(RawDatabase(File()).EventRows(),
              (std::vector<std::vector<std::string>>{{"e1", "<null>", "", "x", "5", "99999"}}));
}

TEST_F(EventDatabaseSetupTest, TableRefusesNullsDuplicateIDsAndBadValues) {
    SetUpEventDatabase(File());
    RawDatabase raw(File());
    events::testing::InsertEvent(raw, {"e1", "Lamp", "", "NEC&Power", 0, 0});
    // Each row breaks one rule, so a constraint that is lost shows up as its own failure. The text
    // "three" needs an explicit rule, since an ordinary SQLite integer column would store it as
    // text.
    const events::SqlParameters refused[] = {
        {"e1", "Again", "", "NEC&Power", 0, 0},               // duplicate ID
        {events::SqlValue(), "Lamp", "", "NEC&Power", 0, 0},  // Null ID
        {"e2", events::SqlValue(), "", "NEC&Power", 0, 0},    // Null name
        {"e3", "Lamp", "", "NEC&Power", 2, 0},                // not a yes/no value
        {"e4", "Lamp", "", "NEC&Power", 0, 40000},            // not a 16-bit zone
        {"e5", "Lamp", "", "NEC&Power", 0, "three"},          // not a number
    };
    for (const auto& row : refused) EXPECT_THROW(events::testing::InsertEvent(raw, row), events::DataError);
    EXPECT_EQ(raw.EventRows().size(), 1u);
}

// A path cut off at the semicolon would lead to the neighbouring file "plug", so that file is
// created first and must keep its contents. The Data object then has to reach the same database
// through the same folder name.
TEST_F(EventDatabaseSetupTest, FolderWithASemicolonGetsTheFileItNames) {
    const std::filesystem::path plugin = folder.Path() / "plug;in";
    std::filesystem::create_directory(plugin);
    { std::ofstream(folder.Path() / "plug") << "not ours"; }
    EXPECT_EQ(SetUpEventDatabase(plugin / "inputZent.mdb"), SetupOutcome::CreatedFile);
    EXPECT_TRUE(std::filesystem::exists(plugin / "inputZent.mdb"));
    EXPECT_EQ(Contents(folder.Path() / "plug"), "not ours");

    events::Data data(plugin, "inputZent.mdb");
    events::Recordset rs;
    EXPECT_EQ(data.ExecuteSQL("select * from colclsZentEvents", rs), 1) << data.ErrorDetails().Description;
}

// HasEventTable compares the name exactly and would miss this table, so the outcome is the only
// check made here.
TEST_F(EventDatabaseSetupTest, TableNamedInOtherLettersCountsAsPresent) {
    // Table names are the same whatever their letter case: this one is the plug-ins' table.
    RawDatabase(File()).Execute("create table COLCLSZENTEVENTS (EventID)");
    EXPECT_EQ(SetUpEventDatabase(File()), SetupOutcome::AlreadyPresent);
}

// Setup must throw and not replace the file, whose bytes have to be the same afterwards.
TEST_F(EventDatabaseSetupTest, FileThatIsNoDatabaseFailsAndIsLeftAsItWas) {
    const std::string text = "these are someone's notes, not a database at all, and long enough";
    { std::ofstream(File()) << text; }
    EXPECT_THROW(SetUpEventDatabase(File()), events::DataError);
    EXPECT_EQ(Contents(File()), text);
}

// SQLite can create a missing file but not the folder around it, and setup does not make up for
// that.
TEST_F(EventDatabaseSetupTest, MissingFolderIsAnErrorAndIsNotMade) {
    EXPECT_THROW(SetUpEventDatabase(folder.Path() / "absent" / "inputZent.mdb"), events::DataError);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "absent"));
}

}  // namespace
}  // namespace zent::dbinit
