// Data against real database files: lazy opening, reopening, failures and their details,
// disconnected recordsets, bound parameters, refused statement lists and a busy database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "EventStoreFixture.h"
#include "zent/events/Data.h"
#include "zent/events/DataError.h"

namespace zent::events {
namespace {

using testing::FixedTime;
using testing::kFixedTimeText;

// Gives each test a folder of its own and a Data object aimed at a database file that does not
// exist yet. A test that needs the file creates it, so the missing-file cases need no cleanup
// first.
class DataTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder.Path() / kInputDatabaseFile; }
    // This is the text Data should build for a plain path, and the one it reports as Detail when
    // opening fails in Initialise.
    std::string ConnectionText() const { return kConnectionTextPrefix + File().string(); }
    // Writes through a separate connection that closes on return, so the row is on disk and no
    // lock is left when Data opens the file. The last value, 3, is the Zone that later tests look
    // for.
    void MakeDatabaseWithOneEvent() {
        testing::MakeEventDatabase(File());
        testing::RawDatabase raw(File());
        testing::InsertEvent(raw, {"e1", "Lamp", "Hall lamp", "NEC&Power", 1, 3});
    }

    testing::TempFolder folder;
    // Has to stay below folder: members are built in the order of declaration and this one reads
    // folder.Path(). Destruction runs the other way, so the connection is gone before the folder.
    // FixedTime makes the error time predictable.
    Data data{folder.Path(), kInputDatabaseFile, FixedTime};
};

TEST(ConnectionTextTest, NamesTheFileInTheFolderAfterDbq) {
    EXPECT_EQ(ConnectionTextFor("/opt/zent", "outputZent.mdb"),
              "Driver={Microsoft Access Driver (*.mdb)};DBQ=/opt/zent/outputZent.mdb");
}

TEST(ConnectionTextTest, PathIsTakenAfterDbq) {
    // The key is found in any letter case, and a value without braces ends at the next semicolon
    // but may hold spaces.
    const std::pair<const char*, const char*> cases[] = {
        {"Driver={Microsoft Access Driver (*.mdb)};DBQ=/a/b.mdb", "/a/b.mdb"},
        {"dbq=/a/b.mdb;UID=;PWD=", "/a/b.mdb"},
        {"Driver=x;DbQ=/with space/b.mdb", "/with space/b.mdb"},
    };
    for (const auto& [text, path] : cases) EXPECT_EQ(DatabasePathOf(text), path) << text;
}

TEST(ConnectionTextTest, AnyFolderComesBackWhole) {
    // ';' ends a value of the connection text, so a path that holds one is given in braces.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/zent", "Driver={Microsoft Access Driver (*.mdb)};DBQ=/opt/zent/inputZent.mdb"},
        {"/opt/plug;in", "Driver={Microsoft Access Driver (*.mdb)};DBQ={/opt/plug;in/inputZent.mdb}"},
        {"/opt/a}b;c", "Driver={Microsoft Access Driver (*.mdb)};DBQ={/opt/a}}b;c/inputZent.mdb}"},
        {"{opt}", "Driver={Microsoft Access Driver (*.mdb)};DBQ={{opt}}/inputZent.mdb}"},
    };
    // Both directions are checked, so quoting and parsing have to agree. Braces are also needed
    // when a path begins with one, and a closing brace inside them is doubled: a}b;c is written as
    // a}}b;c.
    for (const auto& [folder, text] : cases) {
        EXPECT_EQ(ConnectionTextFor(folder, kInputDatabaseFile), text) << folder;
        EXPECT_EQ(DatabasePathOf(text), (std::filesystem::path(folder) / kInputDatabaseFile).string());
    }
    EXPECT_EQ(DatabasePathOf("DBQ={/a;b.mdb};UID=;PWD="), "/a;b.mdb");
}

TEST(ConnectionTextTest, NoFileNamedIsAnError) {
    // The five texts have no DBQ key, an empty value at the end, an empty value before another
    // key, empty braces, and an opening brace that is not closed.
    for (const char* text : {"Driver={Microsoft Access Driver (*.mdb)}", "Driver=x;DBQ=", "DBQ=;UID=",
                             "DBQ={}", "DBQ={/a;b.mdb"}) {
        EXPECT_THROW(DatabasePathOf(text), DataError) << text;
    }
}

TEST_F(DataTest, PathThatLooksLikeAUriIsAPlainFileName) {
    // Read as a URI, "a%62.mdb" would be the database "ab.mdb".
    testing::MakeEventDatabase(folder.Path() / "ab.mdb");
    // Since ab.mdb exists, decoding %62 to b would let the first open succeed, and file::memory:
    // read as a URI would open a database in memory. The exceptions show that both were taken as
    // file names.
    SqliteConnection connection;
    EXPECT_THROW(connection.Open("DBQ=file:" + (folder.Path() / "a%62.mdb").string()), DataError);
    EXPECT_THROW(connection.Open("DBQ=file::memory:"), DataError);
}

TEST_F(DataTest, MissingFileFailsEveryOperationAndIsNotCreated) {
    // Data reports failure by returning 0 and leaves the reason in ErrorDetails, which the next
    // failing call overwrites. The details are therefore checked right after each call.
    EXPECT_EQ(data.Initialise(), 0);
    EXPECT_EQ(data.ErrorDetails().Procedure, "Initialise");
    EXPECT_EQ(data.ErrorDetails().ModuleName, "Data");
    EXPECT_EQ(data.ErrorDetails().Detail, ConnectionText());
    EXPECT_EQ(data.ErrorDetails().ErrorTime, kFixedTimeText);
    EXPECT_EQ(data.ErrorDetails().Number, SQLITE_CANTOPEN);
    EXPECT_NE(data.ErrorDetails().Description.find(File().string()), std::string::npos);

    EXPECT_EQ(data.CheckConnection(), 0);
    EXPECT_EQ(data.ErrorDetails().Procedure, "CheckConnection");
    // A connection check has no statement or connection text to report, so Detail is empty instead
    // of keeping the text of the earlier failure.
    EXPECT_EQ(data.ErrorDetails().Detail, "");

    Recordset rs;
    EXPECT_EQ(data.ExecuteSQL("select * from colclsZentEvents", rs, std::string("Unknown")), 0);
    EXPECT_EQ(data.ErrorDetails().Procedure, "ExecuteSQL");
    EXPECT_EQ(data.ErrorDetails().Detail, "select * from colclsZentEvents");
    EXPECT_EQ(data.ErrorDetails().Number, SQLITE_CANTOPEN);
    EXPECT_NE(data.ErrorDetails().Description.find(File().string()), std::string::npos);
    // After a failed query the recordset is at its end, so a loop that tests Eof does nothing.
    EXPECT_TRUE(rs.Eof());

    EXPECT_EQ(data.ExecuteSQLCommand("delete from colclsZentEvents"), 0);
    EXPECT_EQ(data.ErrorDetails().Procedure, "ExecuteSQLCommand");
    EXPECT_EQ(data.ErrorDetails().Detail, "delete from colclsZentEvents");

    // SQLite creates a missing file by default when it opens one. An empty database left behind
    // would turn a clear open error into a missing table later.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(DataTest, OpensLazilyOnFirstQuery) {
    MakeDatabaseWithOneEvent();
    // Building Data does not touch the file; the first query opens it.
    EXPECT_FALSE(data.Connection().IsOpen());
    Recordset rs;
    ASSERT_EQ(data.ExecuteSQL("select * from colclsZentEvents", rs), 1);
    EXPECT_TRUE(data.Connection().IsOpen());
    EXPECT_EQ(data.Connection().ConnectionString(), ConnectionText());
    EXPECT_EQ(rs.RecordCount(), 1u);
}

TEST_F(DataTest, FileInstalledAfterAFailedOpenIsFoundByTheNextCheck) {
    // The failed check must not be remembered: the same object has to try again once the file is
    // there.
    EXPECT_EQ(data.CheckConnection(), 0);
    MakeDatabaseWithOneEvent();
    EXPECT_EQ(data.CheckConnection(), 1);
}

TEST_F(DataTest, ClosedConnectionIsReopenedWithItsConnectionText) {
    MakeDatabaseWithOneEvent();
    ASSERT_EQ(data.Initialise(), 1);
    ASSERT_EQ(data.CloseConnection(), 1);
    EXPECT_FALSE(data.Connection().IsOpen());
    EXPECT_EQ(data.CloseConnection(), 1);  // closing a closed connection is no failure

    Recordset rs;
    // No call to Initialise is needed after closing, because a query opens the connection again by
    // itself.
    ASSERT_EQ(data.ExecuteSQL("select * from colclsZentEvents", rs), 1);
    EXPECT_TRUE(data.Connection().IsOpen());
    EXPECT_EQ(rs.Fields("EventID").ToText(), "e1");
}

TEST_F(DataTest, MissingTableFailsWithTheStatementInDetail) {
    // The file must be a valid database with some other table, so that opening succeeds and the
    // failure comes from the statement. The temporary connection closes at the end of this line.
    testing::RawDatabase(File()).Execute("create table other (x)");
    Recordset rs;
    EXPECT_EQ(data.ExecuteSQL("select * from colclsZentEvents", rs), 0);
    EXPECT_EQ(data.ErrorDetails().Detail, "select * from colclsZentEvents");
    EXPECT_EQ(data.ErrorDetails().Procedure, "ExecuteSQL");
    EXPECT_NE(data.ErrorDetails().Description.find("no such table"), std::string::npos);
    EXPECT_FALSE(testing::RawDatabase(File()).HasEventTable());
}

TEST_F(DataTest, FileThatIsNoDatabaseFailsAtTheOpen) {
    { std::ofstream(File()) << "not a database, just some text that is long enough to look like one"; }
    // SQLite does not read the file header while merely opening, so this result requires
    // Initialise to look at the contents too. Otherwise the error would appear only with the first
    // query.
    EXPECT_EQ(data.Initialise(), 0);
    EXPECT_EQ(data.ErrorDetails().Number, SQLITE_NOTADB);
    EXPECT_EQ(data.ErrorDetails().Detail, ConnectionText());
}

TEST_F(DataTest, RecordsetStaysReadableAfterTheConnectionIsGone) {
    MakeDatabaseWithOneEvent();
    Recordset rs;
    {
        // The inner scope destroys the whole Data object, not just its connection, so the rows
        // read below must be held by the recordset itself.
        Data shortLived(folder.Path(), kInputDatabaseFile, FixedTime);
        ASSERT_EQ(shortLived.ExecuteSQL("select * from colclsZentEvents", rs), 1);
        ASSERT_EQ(shortLived.CloseConnection(), 1);
    }
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields("EventID").ToText(), "e1");
    EXPECT_EQ(rs.Fields("eventname").ToText(), "Lamp");  // names without regard to case
    EXPECT_EQ(rs.Fields("Zone").ToInt16(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(DataTest, RecordsetRefusesReadsPastEndAndUnknownFields) {
    MakeDatabaseWithOneEvent();
    Recordset rs;
    ASSERT_EQ(data.ExecuteSQL("select * from colclsZentEvents", rs), 1);
    try {
        (void)rs.Fields("NoSuchColumn");
        ADD_FAILURE() << "unknown field read";
    } catch (const DataError& error) {
        // The number tells a wrong column name from other failures, and the recordset can still be
        // moved afterwards.
        EXPECT_EQ(error.Number, error_number::kFieldNotFound);
    }
    // Stepping off the only row is allowed and sets Eof. From there both reading a field and
    // moving again throw.
    rs.MoveNext();
    EXPECT_THROW((void)rs.Fields("EventID"), DataError);
    EXPECT_THROW(rs.MoveNext(), DataError);
}

TEST_F(DataTest, ParametersAreBoundNotSpliced) {
    MakeDatabaseWithOneEvent();
    // Pasted between quotes, this value would make the condition true for every row. Bound as a
    // parameter it is compared as one string, which matches no EventID, so the query succeeds with
    // no rows.
    const std::string hostile = "e1' or '1'='1";
    Recordset rs;
    ASSERT_EQ(data.ExecuteSQL("select * from colclsZentEvents where EventID = ?1", rs, {}, {hostile}), 1);
    EXPECT_TRUE(rs.Eof());
    ASSERT_EQ(data.ExecuteSQL("select * from colclsZentEvents where EventID = ?1", rs, {}, {"e1"}), 1);
    EXPECT_EQ(rs.RecordCount(), 1u);
}

TEST_F(DataTest, WrongNumberOfParametersIsAnError) {
    MakeDatabaseWithOneEvent();
    // SQLite treats an unbound parameter as null, so without a check of the count this delete
    // would match nothing and still report success. Too many values are refused as well, and the
    // row survives both calls.
    EXPECT_EQ(data.ExecuteSQLCommand("delete from colclsZentEvents where EventID = ?1"), 0);
    EXPECT_EQ(data.ErrorDetails().Number, error_number::kInvalidArgument);
    EXPECT_EQ(data.ExecuteSQLCommand("delete from colclsZentEvents", {"extra"}), 0);
    EXPECT_EQ(testing::RawDatabase(File()).EventRows().size(), 1u);
}

TEST_F(DataTest, SecondStatementInOneTextIsRefusedAndNothingRuns) {
    MakeDatabaseWithOneEvent();
    const char* statements[] = {
        "update colclsZentEvents set Zone = 4; drop table colclsZentEvents",
        "select * from colclsZentEvents; delete from colclsZentEvents",
    };
    // SQLite compiles one statement at a time and hands back the rest of the text. The rest has to
    // be examined before the first statement runs, or the update to Zone 4 would already have
    // happened.
    for (const char* sql : statements) {
        EXPECT_EQ(data.ExecuteSQLCommand(sql), 0) << sql;
        EXPECT_EQ(data.ErrorDetails().Detail, sql);
    }
    testing::RawDatabase raw(File());
    ASSERT_TRUE(raw.HasEventTable());
    ASSERT_EQ(raw.EventRows().size(), 1u);
    // Column 5 is Zone, and 3 is the value from the setup, so the first update did not run either.
    EXPECT_EQ(raw.EventRows()[0][5], "3");
    // A trailing semicolon, space or comment is no second statement.
    EXPECT_EQ(data.ExecuteSQLCommand("update colclsZentEvents set Zone = 5; -- done\n"), 1);
}

TEST_F(DataTest, BusyDatabaseFailsWithAClearErrorAfterTheTimeout) {
    MakeDatabaseWithOneEvent();
    // Opened before the lock is taken, so that the failure below belongs to the statement and not
    // to the open.
    ASSERT_EQ(data.Initialise(), 1);
    testing::RawDatabase other(File());
    // An exclusive transaction on a second connection keeps Data out until it is rolled back.
    other.Execute("begin exclusive");

    EXPECT_EQ(data.ExecuteSQLCommand("update colclsZentEvents set Zone = 7"), 0);
    // Extended SQLite result codes carry the primary code in their low byte. The mask accepts any
    // kind of busy error.
    EXPECT_EQ(data.ErrorDetails().Number & 0xff, SQLITE_BUSY);
    EXPECT_NE(data.ErrorDetails().Description.find("locked by another process"), std::string::npos)
        << data.ErrorDetails().Description;

    // Once the lock is gone the same statement works on the same object, so a busy failure leaves
    // the connection usable.
    other.Execute("rollback");
    EXPECT_EQ(data.ExecuteSQLCommand("update colclsZentEvents set Zone = 7"), 1);
}

}  // namespace
}  // namespace zent::events
