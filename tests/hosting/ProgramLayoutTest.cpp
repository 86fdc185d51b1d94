// Where an installed host finds its plug-ins and its default data, and when it is not one.
#include <gtest/gtest.h>

#include <filesystem>

#include "ConfigFixture.h"
#include "zent/hosting/runtime/AtomicFile.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/hosting/plugins/ProgramLayout.h"

namespace zent::hosting {
namespace {

namespace fs = std::filesystem;

// Builds an empty install tree under a temporary prefix, with bin, lib/zent and share/zent, and
// asks InstalledLayout what it makes of the bin folder. The tests differ in what they put into the
// library folder, as its content decides whether there is a layout at all. The last test stands
// apart and looks at the running test program itself.
class ProgramLayoutTest : public ::testing::Test {
protected:
    fixture::TempFolder prefix;
    fs::path Bin() const { return prefix.Path() / "bin"; }
    fs::path Libraries() const { return prefix.Path() / "lib" / "zent"; }

    void SetUp() override {
        fs::create_directories(Bin());
        fs::create_directories(Libraries());
        fs::create_directories(prefix.Path() / "share" / "zent");
    }
};

TEST_F(ProgramLayoutTest, AnInstalledHostLoadsFromItsLibraryFolderAndCopiesNoLibrary) {
    // Each plug-in is tried alone: either one is enough to make the host an installed one.
    for (const char* plugin : {kInputLibraryName, kOutputLibraryName}) {
        // Clears the plug-in of the previous round, which would otherwise make the second round
        // pass by itself.
        fs::remove_all(Libraries());
        fs::create_directories(Libraries());
        WriteFileAtomically(Libraries() / plugin, "library");
        const auto layout = InstalledLayout(Bin());
        ASSERT_TRUE(layout) << plugin;
        EXPECT_EQ(layout->LibraryFolder, Libraries());
        EXPECT_EQ(layout->Install.DataFolder, prefix.Path() / "share" / "zent");
        EXPECT_TRUE(layout->Install.ProgramFiles.empty());
    }
}

TEST_F(ProgramLayoutTest, WithoutThePlugInsBesideItItIsNoInstalledHost) {
    EXPECT_FALSE(InstalledLayout(Bin()));
    // The folder now holds a shared library, yet the answer stays the same: the plug-ins' own file
    // names count, not the extension.
    WriteFileAtomically(Libraries() / "libzent_host.so", "a shared library, no plug-in");
    EXPECT_FALSE(InstalledLayout(Bin()));
    EXPECT_FALSE(InstalledLayout(fs::path()));
}

TEST(RunningProgram, IsTheFolderOfThisTestProgram) {
    const fs::path folder = RunningProgramFolder();
    EXPECT_TRUE(fs::exists(folder / "test_hosting")) << folder;
}

}  // namespace
}  // namespace zent::hosting
