/*
 * Checks the texts a plugin shows about itself: the about box as the scripted screen receives it,
 * the page address below the host's address, the version text and the path of a file in a folder.
 * Only the box needs a screen; the others turn their arguments straight into a string.
 */
#include <gtest/gtest.h>

#include "zent/plugin/AboutBox.h"
#include "zent/plugin/AboutSettings.h"
#include "zent/plugin/PluginFiles.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::plugin {
namespace {

TEST(AboutBox, FourLinesJoinedByCrLfShownWithOkOnly) {
    ui::testing::ScriptedUi ui;
    const AboutBoxLines lines{"Zent Output Plugin", {1, 3, 42}, "http://127.0.0.1:8080",
                              AboutPageAddress("http://127.0.0.1:8080", "OutputZent.Zent")};
    ShowAboutBox(ui, lines);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    // The whole prompt is compared, so the line breaks count too: CrLf stands between the lines
    // and none follows the last.
    EXPECT_EQ(ui.MessageBoxes()[0].prompt,
              "Zent Output Plugin v1.3.42\r\nfor Halvane (http://127.0.0.1:8080)\r\n"
              "See details at: http://127.0.0.1:8080/about/OutputZent.Zent\r\n"
              "Please send any comments to: " +
                  std::string(kSupportAddress));
    EXPECT_EQ(ui.MessageBoxes()[0].buttons, ui::MsgBoxButtons::OkOnly);
    EXPECT_EQ(ui.MessageBoxes()[0].title, "");
}

TEST(AboutBox, PluginPageLiesUnderTheHostAddress) {
    EXPECT_EQ(PluginPageAddress("http://h:1", "InputZent.Zent"), "http://h:1/plugin/InputZent.Zent");
}

TEST(PluginVersionText, PlainDecimalsJoinedByDots) {
    EXPECT_EQ(VersionText({1, 3, 42}), "1.3.42");
    // A zero in the middle is kept and no part is padded.
    EXPECT_EQ(VersionText({10, 0, 7}), "10.0.7");
}

TEST(PluginFiles, FolderSeparatorAndName) {
    // The folder comes without a trailing separator, and the call puts one in.
    EXPECT_EQ(FileInFolder("/opt/zent", "outzent.ico"), "/opt/zent/outzent.ico");
}

}  // namespace
}  // namespace zent::plugin
