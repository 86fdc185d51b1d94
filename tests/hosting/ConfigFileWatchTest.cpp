// The watch on tovrel.cfg: a file removed and back is said once each, and a change of its
// content by any writer is seen at the next look.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ConfigFixture.h"
#include "zent/hosting/plugins/ConfigFileWatch.h"

namespace zent::hosting {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(ConfigFileWatch, SaysWhenTheFileGoesAndComesBack) {
    fixture::TempFolder folder;
    const auto file = folder.Path() / kConfigFileName;
    Write(file, "[General]\r\n");
    ConfigFileWatch watch(file);
    EXPECT_FALSE(watch.Check().has_value());
    EXPECT_TRUE(watch.Present());
    std::filesystem::remove(file);
    const auto gone = watch.Check();
    ASSERT_TRUE(gone.has_value());
    EXPECT_NE(gone->find("was removed"), std::string::npos);
    EXPECT_FALSE(watch.Present());
    EXPECT_FALSE(watch.Check().has_value()) << "said once";
    Write(file, "[General]\r\n");
    const auto back = watch.Check();
    ASSERT_TRUE(back.has_value());
    EXPECT_NE(back->find("is back"), std::string::npos);
}

TEST(ConfigFileWatch, AChangedContentIsSeenOnceAtTheNextLook) {
    fixture::TempFolder folder;
    const auto file = folder.Path() / kConfigFileName;
    Write(file, "[General]\r\n");
    ConfigFileWatch watch(file);
    watch.Check();
    EXPECT_FALSE(watch.TakeChange()) << "the first look is no change";
    watch.Check();
    EXPECT_FALSE(watch.TakeChange()) << "nothing changed";
    // Written as an editor does: a new file renamed over the old one.
    const auto temporary = folder.Path() / "edit.tmp";
    Write(temporary, "[General]\r\nBEEP=1\r\n");
    std::filesystem::rename(temporary, file);
    watch.Check();
    EXPECT_TRUE(watch.TakeChange());
    EXPECT_FALSE(watch.TakeChange()) << "taken";
    // Written in place, longer.
    Write(file, "[General]\r\nBEEP=1\r\nZONBO=0\r\n");
    watch.Check();
    EXPECT_TRUE(watch.TakeChange());
}

}  // namespace
}  // namespace zent::hosting
