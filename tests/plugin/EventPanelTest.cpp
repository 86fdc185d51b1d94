/*
 * Checks a plugin's event panel through a small subclass on a scripted user interface: how a
 * resize lays out the frame and the table, how caption and value labels are placed, and how the
 * right mouse button opens the popup menu. Every test makes its own ScriptedUi and then a panel on
 * it, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "zent/plugin/EventPanel.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::plugin {
namespace {

// The label references are bound by their initializers after the EventPanel base is built, in the
// order declared, and helpClicks is 0 before the constructor body hooks up the menu entry.
class TwoPairPanel : public EventPanel {
public:
    explicit TwoPairPanel(ui::UiHost& host) : EventPanel(host, "Picture9") {
        RightClickMenu.Add("HelpMenu", "Help").OnClick = [this] { ++helpClicks; };
    }
    ui::Label& Label3 = AddCaptionLabel("Label3", "COM Port:");
    ui::Label& CtlComPort = AddValueLabel("CtlComPort");
    ui::Label& Label2 = AddCaptionLabel("Label2", "Port Status:");
    ui::Label& CtlPortStatus = AddValueLabel("CtlPortStatus");
    int helpClicks = 0;
};

TEST(EventPanel, ResizeFillsTheFrameAndSizesTheTableInPlace) {
    ui::testing::ScriptedUi ui;
    auto panel = ui::Make<TwoPairPanel>(ui);
    const int left = panel->ListView1.Left();
    const int top = panel->ListView1.Top();
    panel->Resize(5000, 4000);
    EXPECT_EQ(panel->Frame.Left(), 0);
    EXPECT_EQ(panel->Frame.Top(), 0);
    EXPECT_EQ(panel->Frame.Width(), 5000);
    EXPECT_EQ(panel->Frame.Height(), 4000);
    // The table gets 300 less than the panel's width (5000 - 300) and 1900 less than its height
    // (4000 - 1900).
    EXPECT_EQ(panel->ListView1.Width(), 4700);
    EXPECT_EQ(panel->ListView1.Height(), 2100);
    EXPECT_EQ(panel->ListView1.Left(), left);
    EXPECT_EQ(panel->ListView1.Top(), top);
}

TEST(EventPanel, ControlSmallerThanTheMarginsGivesAnEmptyTableNotANegativeOne) {
    ui::testing::ScriptedUi ui;
    auto panel = ui::Make<TwoPairPanel>(ui);
    // Both sizes are below those margins: plain subtraction would give -100 and -900.
    panel->Resize(200, 1000);
    EXPECT_EQ(panel->ListView1.Width(), 0);
    EXPECT_EQ(panel->ListView1.Height(), 0);
}

TEST(EventPanel, LabelPairsShowTheirCaptionAndTheValueLabelsTheirOwnName) {
    ui::testing::ScriptedUi ui;
    auto panel = ui::Make<TwoPairPanel>(ui);
    EXPECT_EQ(panel->Frame2.Caption(), "Infrared Interface Parameters ");
    EXPECT_EQ(panel->Label3.Caption(), "COM Port:");
    EXPECT_EQ(panel->CtlComPort.Caption(), "CtlComPort");
    EXPECT_EQ(panel->CtlPortStatus.Caption(), "CtlPortStatus");
    EXPECT_EQ(panel->CtlComPort.Top(), panel->Label3.Top());
    EXPECT_GT(panel->Label2.Top(), panel->Label3.Top());
    EXPECT_LE(panel->Label2.Top() + panel->Label2.Height(), panel->Frame2.Height());
    EXPECT_EQ(&panel->Get<ui::PictureBox>("Picture9"), &panel->Picture);
}

TEST(EventPanel, RightButtonOpensTheHiddenMenuOtherButtonsDoNothing) {
    ui::testing::ScriptedUi ui;
    auto panel = ui::Make<TwoPairPanel>(ui);
    EXPECT_FALSE(panel->RightClickMenu.Visible());
    panel->ListView1.UserMouseDown(ui::MouseButton::Left, 0, 100, 100);
    panel->ListView1.UserMouseDown(ui::MouseButton::Middle, 0, 100, 100);
    EXPECT_TRUE(ui.Popups().empty());
    // The choice must be scripted before the click, because the menu opens and its handler runs
    // inside the right UserMouseDown.
    ui.ChoosePopupEntry("HelpMenu");
    panel->ListView1.UserMouseDown(ui::MouseButton::Right, 0, 100, 100);
    ASSERT_EQ(ui.Popups().size(), 1u);
    EXPECT_EQ(ui.Popups()[0].menu, "RightClickMenu");
    EXPECT_FALSE(ui.Popups()[0].position.has_value());  // at the mouse pointer
    EXPECT_EQ(panel->helpClicks, 1);
}

}  // namespace
}  // namespace zent::plugin
