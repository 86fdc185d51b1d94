// The install step: what it puts into the plug-in folder, and what it never overwrites.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ConfigFixture.h"
#include "zent/events/Data.h"
#include "zent/hosting/runtime/AtomicFile.h"
#include "zent/hosting/plugins/Install.h"

namespace zent::hosting {
namespace {

namespace fs = std::filesystem;

// Runs the install step from one temporary folder into another and reads back what arrived. SetUp
// builds a small source: a data folder with two files and one program file beside it, both named
// in the InstallSources that the tests pass on or alter first. File contents are short marker
// texts, so a comparison tells an old copy from a new one. The databases have no source file here,
// so they are checked by querying them after the install.
class Install : public ::testing::Test {
protected:
    fixture::TempFolder source;
    fixture::TempFolder target;
    InstallSources sources;

    void SetUp() override {
        fs::create_directory(source.Path() / "data");
        WriteFileAtomically(source.Path() / "data" / "tovrel.cfg", "[General]\r\n[END]\r\n");
        WriteFileAtomically(source.Path() / "data" / "help.html", "<html>help</html>");
        // Plain text stands in for the library, as these tests compare its bytes and do not load
        // it.
        WriteFileAtomically(source.Path() / "libInputZent.so", "new library");
        sources.DataFolder = source.Path() / "data";
        sources.ProgramFiles = {source.Path() / "libInputZent.so"};
    }
    // SetUp does not create this subfolder, so the install has to make it itself.
    fs::path Dir() const { return target.Path() / "zent"; }
};

TEST_F(Install, FillsAnEmptyFolder) {
    const InstallReport report = InstallInto(Dir(), sources);
    // The streamed message is evaluated only when the check fails, so front() is not called on the
    // empty list of a good report.
    EXPECT_TRUE(report.Ok()) << report.Problems.front();
    EXPECT_EQ(ReadWholeFile(Dir() / "libInputZent.so"), "new library");
    EXPECT_EQ(ReadWholeFile(Dir() / "tovrel.cfg"), "[General]\r\n[END]\r\n");
    EXPECT_EQ(ReadWholeFile(Dir() / "help.html"), "<html>help</html>");
    EXPECT_FALSE(fs::exists(Dir() / "inzent.ico"));  // not in the data folder: not installed
    for (const char* db : {kInputDatabaseName, kOutputDatabaseName}) {
        events::Data data(Dir(), db);
        events::Recordset rows;
        // A result of 1 shows that the table exists in that database, even with no rows in it.
        EXPECT_EQ(data.ExecuteSQL("SELECT * FROM colclsZentEvents", rows), 1) << db;
    }
}

TEST_F(Install, NeverOverwritesWhatAPersonChangedButReplacesTheLibraries) {
    ASSERT_TRUE(InstallInto(Dir(), sources).Ok());
    WriteFileAtomically(Dir() / "tovrel.cfg", "my own configuration");
    WriteFileAtomically(Dir() / "help.html", "my notes");
    {
        // The inner block ends this Data object before the second install opens the folder again.
        events::Data data(Dir(), kInputDatabaseName);
        ASSERT_EQ(data.ExecuteSQLCommand(
                      "INSERT INTO colclsZentEvents VALUES ('E1','TV','','SONY&Power',1,0)"),
                  1);
    }
    // Changed at the source too, as otherwise a kept library and a replaced one would look the
    // same.
    WriteFileAtomically(source.Path() / "libInputZent.so", "newer library");
    const InstallReport again = InstallInto(Dir(), sources);
    EXPECT_TRUE(again.Ok());
    EXPECT_EQ(ReadWholeFile(Dir() / "tovrel.cfg"), "my own configuration");
    EXPECT_EQ(ReadWholeFile(Dir() / "help.html"), "my notes");
    EXPECT_EQ(ReadWholeFile(Dir() / "libInputZent.so"), "newer library");
    events::Data data(Dir(), kInputDatabaseName);
    events::Recordset rows;
    ASSERT_EQ(data.ExecuteSQL("SELECT * FROM colclsZentEvents", rows), 1);
    // Still the one row inserted above: the second install neither emptied the table nor added to
    // it.
    EXPECT_EQ(rows.RecordCount(), 1u);
}

TEST_F(Install, SaysWhatIsMissing) {
    // This folder is never created, so help.html is missing as well as tovrel.cfg. Just two
    // problems are expected, the library first and then tovrel.cfg, so a missing help.html is not
    // reported.
    sources.DataFolder = source.Path() / "nowhere";
    sources.ProgramFiles.push_back(source.Path() / "libOutputZent.so");
    const InstallReport report = InstallInto(Dir(), sources);
    ASSERT_EQ(report.Problems.size(), 2u);
    EXPECT_NE(report.Problems[0].find("libOutputZent.so"), std::string::npos);
    EXPECT_NE(report.Problems[1].find("tovrel.cfg"), std::string::npos);
}

}  // namespace
}  // namespace zent::hosting
