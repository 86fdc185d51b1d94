// Every lircd.conf file of the drawer of real remotes next to the project (../shared/remotes),
// each imported alone into a fresh copy of the shipped configuration: at least as many files
// and remotes are taken as when this was measured. Skipped, saying so, without the folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "ImportBench.h"

namespace zent::formats::testing {
namespace {

// Measured with the drawer of 328 files (445 remotes).
constexpr std::size_t kLeastFilesTaken = 112;
constexpr std::size_t kLeastRemotesWritten = 131;

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RemoteDrawerTest, RealRemotesAreTakenAtLeastAsOftenAsMeasured) {
    const std::filesystem::path drawer = std::filesystem::path(ZENT_PROJECT_ROOT) / ".." / "shared" / "remotes";
    if (!std::filesystem::is_directory(drawer)) GTEST_SKIP() << "no drawer of real remotes at " << drawer.string();
    const std::string shipped = FileText(std::string(ZENT_DATA_FOLDER) + "/tovrel.cfg");
    std::size_t files = 0;
    std::size_t taken = 0;
    std::size_t remotes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drawer)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".conf") continue;
        ++files;
        ImportBench bench(shipped);
        ImportRequest request;
        request.DryRun = true;
        const ImportReport report = RunImport(bench.Mod, {{entry.path().string(), FileText(entry.path())}}, request);
        if (report.Refusals.empty()) ++taken;
        remotes += report.Written.size();
        EXPECT_EQ(bench.Folder.ReadConfig(), shipped) << entry.path() << ": a dry run wrote the file";
    }
    ASSERT_GT(files, 0u) << "no .conf file in " << drawer.string();
    std::cout << "files taken: " << taken << " of " << files << ", remotes written: " << remotes << "\n";
    EXPECT_GE(taken, kLeastFilesTaken);
    EXPECT_GE(remotes, kLeastRemotesWritten);
}

}  // namespace
}  // namespace zent::formats::testing
