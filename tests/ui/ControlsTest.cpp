// Behaviour of single control kinds beyond the change rule: option groups, list editing,
// scroll bar ranges, reachability for user actions, drawing, user control resizing.
#include <gtest/gtest.h>

#include "zent/ui/Ui.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::ui {
namespace {

// Exercises single controls on a scripted host that has no real window. The fixture gives a test
// its own host and an empty form; the test adds controls while the form is still being designed,
// then ends design and shows it. From there it changes controls through setters, as code would, or
// through the User methods, as a person would, and counts handler runs in local variables. User
// methods return whether the action got through, while setters throw on a value out of range. Two
// further suites use no form: one resizes a user control, the other checks colour packing.
class ControlsTest : public ::testing::Test {
protected:
    // Must stay above form, which is built on it; members are also destroyed in reverse order, so
    // the host outlives the form.
    testing::ScriptedUi host;
    Form form{host, "frmTest"};

    // Call this after adding the controls: it closes the design phase and then shows the form,
    // which user actions need.
    void Ready() {
        form.EndDesign();
        form.Show();
    }
};

TEST_F(ControlsTest, OptionsAreExclusiveWithinTheirParentOnly) {
    auto& frame = form.Add<Frame>("Frame1");
    // Both options carry the name IntType and differ by index, so a lookup has to give the index
    // as well.
    auto& dtr = form.Add<OptionButton>("IntType", 0);
    auto& txd = form.Add<OptionButton>("IntType", 1);
    auto& outside = form.Add<OptionButton>("Outside");
    dtr.SetParent(frame);
    txd.SetParent(frame);
    Ready();
    int dtrClicks = 0;
    dtr.OnClick = [&] { ++dtrClicks; };

    // Chosen first on purpose: if grouping ran across the whole form, either of the next two
    // choices would clear it.
    outside.SetValue(true);
    dtr.SetValue(true);
    txd.UserClick();
    EXPECT_FALSE(dtr.Value());
    EXPECT_TRUE(txd.Value());
    EXPECT_TRUE(outside.Value()) << "an option in another container is not in the group";
    EXPECT_EQ(dtrClicks, 1) << "being cleared by another option runs nothing";
    EXPECT_EQ(&form.Get<OptionButton>("IntType", 1), &txd);
}

TEST_F(ControlsTest, ListEditingKeepsTheSelectedItemWithoutClicks) {
    auto& list = form.Add<ComboBox>("ComList");
    Ready();
    int clicks = 0;
    list.AddItem("COM3");
    list.SetListIndex(0);
    // Connected after the first selection, so the count starts at zero and covers just the edits
    // below.
    list.OnClick = [&] { ++clicks; };

    // Inserting at 0 pushes COM3 from 0 to 1 and the selection follows it. Removing 0 takes out
    // COM1 and brings COM3 back to 0; the second removal takes COM3 itself, which leaves -1.
    list.AddItem("COM1", 0);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.Text(), "COM3");
    list.RemoveItem(0);
    EXPECT_EQ(list.Text(), "COM3");
    list.RemoveItem(0);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(clicks, 0);

    // The list is empty here, so index 0 is already past the end, and position 2 leaves a gap
    // after the last possible insert position, 0.
    EXPECT_THROW(list.SetListIndex(0), InvalidPropertyValue);
    EXPECT_THROW(list.SetListIndex(-2), InvalidPropertyValue);
    EXPECT_THROW(list.AddItem("x", 2), InvalidPropertyValue);
    list.AddItem("COM7");
    list.SetListIndex(0);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 1) << "only the SetListIndex ran the click";
}

TEST_F(ControlsTest, ScrollBarAcceptsValuesBetweenItsEndsInEitherOrder) {
    auto& bar = form.Add<HScrollBar>("HScroll1");
    Ready();
    int changes = 0;
    bar.OnChange = [&] { ++changes; };
    bar.SetMin(15);
    // This gives -784, so Max lies below Min and the accepted values run from -784 to 15.
    bar.SetMax(16 - 8 * 100);
    bar.SetValue(15);
    // One run is the total for the three setters above, not for SetValue alone.
    EXPECT_EQ(changes, 1);
    bar.SetValue(-784);
    // 16 and -785 are each one step outside the range. A refused value leaves the old one in place
    // and runs no handler.
    EXPECT_THROW(bar.SetValue(16), InvalidPropertyValue);
    EXPECT_THROW(bar.SetValue(-785), InvalidPropertyValue);
    EXPECT_EQ(bar.Value(), -784);

    // The range shrinks to -100..15, so -784 no longer fits and moves to -100. That counts as the
    // third change, after the first one and the move to -784.
    bar.SetMax(-100);
    EXPECT_EQ(bar.Value(), -100) << "a new end pulls the value inside the range";
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(bar.UserScroll(5000));
    EXPECT_EQ(bar.Value(), 15) << "a user cannot scroll past an end";
}

TEST_F(ControlsTest, UserActionsNeedEveryContainerUpToTheFormShownAndEnabled) {
    auto& frame = form.Add<Frame>("Frame1");
    auto& box = form.Add<CheckBox>("BeepCheck");
    auto& text = form.Add<TextBox>("CProtIn");
    box.SetParent(frame);
    // Ready is not used here because the first click has to be tried between the end of design and
    // Show.
    form.EndDesign();
    EXPECT_FALSE(box.UserClick()) << "the form is not shown";
    form.Show();
    frame.SetEnabled(false);
    EXPECT_FALSE(box.UserClick());
    frame.SetEnabled(true);
    form.SetEnabled(false);
    EXPECT_FALSE(box.UserClick());
    form.SetEnabled(true);
    EXPECT_TRUE(box.UserClick());
    // Also shows that the refused clicks left the value alone: had the three of them toggled the
    // box, this fourth click would have cleared it again.
    EXPECT_EQ(box.Value(), kChecked);
    text.SetLocked(true);
    EXPECT_FALSE(text.UserType("abc"));
    text.SetText("in code");
    EXPECT_EQ(text.Text(), "in code") << "a locked box still takes text from code";
    EXPECT_THROW(box.SetValue(3), InvalidPropertyValue);
    // A text box is not a container, so it is refused as a parent.
    EXPECT_THROW(box.SetParent(text), InvalidPropertyValue);
}

TEST_F(ControlsTest, FormDrawsInPixelsOnItsClientArea) {
    form.AddMenu("mnuFile", "&File");
    // Sizes are set in twips, 15 to the pixel: 8385 / 15 = 559 and 4875 / 15 = 325, the outer
    // pixel sizes used below.
    form.SetWidth(8385);
    form.SetHeight(4875);
    Ready();
    DrawingSurface& surface = form.Surface();
    EXPECT_EQ(surface.ScaleWidth(), (559 - 2 * kFormBorderPixels) * kTwipsPerPixel);
    // The scale mode is shared: setting it on the surface also changes the unit in which the form
    // reports its own scale size.
    surface.SetScaleMode(ScaleMode::Pixels);
    EXPECT_EQ(form.ScaleWidth(), 559 - 2 * kFormBorderPixels);
    EXPECT_EQ(form.ScaleHeight(),
              325 - 2 * kFormBorderPixels - kFormCaptionPixels - kMenuBarPixels);
    form.GetMenu("mnuFile").SetVisible(false);
    EXPECT_EQ(form.ScaleHeight(), 325 - 2 * kFormBorderPixels - kFormCaptionPixels)
        << "a form without a visible menu title has no menu bar";

    surface.PSet(30, 200, kGreen);
    surface.Line(30, 230, 30, 190, kGreen);
    EXPECT_EQ(surface.Points(), (std::vector<DrawnPoint>{{30, 200, kGreen}}));
    EXPECT_EQ(surface.Lines(), (std::vector<DrawnLine>{{30, 230, 30, 190, kGreen}}));
    surface.SetScaleMode(ScaleMode::Twips);
    // Drawn points are kept in pixels whatever the mode, so 150 / 15 = 10 and 300 / 15 = 20.
    surface.PSet(150, 300, kRed);
    EXPECT_EQ(surface.Points().back(), (DrawnPoint{10, 20, kRed}));
    surface.Cls();
    EXPECT_TRUE(surface.Points().empty());
    EXPECT_TRUE(surface.Lines().empty());
}

class Panel : public UserControl {
public:
    explicit Panel(UiHost& host) : UserControl(host, "Zent") {}
    Frame& Frame1 = Add<Frame>("Frame");
    ListView& ListView1 = Add<ListView>("ListView1");
    int resizes = 0;

protected:
    // The frame has to move first, since the list view takes its size from it: 5000 - 300 = 4700
    // wide and 4000 - 1900 = 2100 high.
    void UserControl_Resize() override {
        ++resizes;
        Frame1.Move(0, 0, ScaleWidth(), ScaleHeight());
        ListView1.SetWidth(Frame1.Width() - 300);
        ListView1.SetHeight(Frame1.Height() - 1900);
    }
};

TEST(UserControlTest, HostResizeRunsTheResizeHandlerOncePerChange) {
    testing::ScriptedUi host;
    auto panel = Make<Panel>(host);
    panel->Resize(5000, 4000);
    // The same size again is no change, so the handler does not run a second time.
    panel->Resize(5000, 4000);
    EXPECT_EQ(panel->resizes, 1);
    EXPECT_EQ(panel->ListView1.Width(), 4700);
    EXPECT_EQ(panel->ListView1.Height(), 2100);
    // 5000 / 15 is 333.3, and the fraction is dropped.
    EXPECT_EQ(panel->ClientWidthPixels(), 333);
}

TEST(ColorTest, PackedValuesAndSystemColours) {
    // Red sits in the lowest byte, green in the next and blue above: 255 * 256 = 65280, and adding
    // 255 * 65536 gives 16776960.
    EXPECT_EQ(Rgb(255, 0, 0), 255u);
    EXPECT_EQ(Rgb(0, 255, 0), 65280u);
    EXPECT_EQ(Rgb(0, 255, 255), 16776960u);
    EXPECT_TRUE(IsSystemColor(kButtonFace));
    EXPECT_FALSE(IsSystemColor(kCyan));
    // A plain colour resolves to itself, while a system colour resolves to a plain one.
    EXPECT_EQ(ResolveColor(kGreen), kGreen);
    EXPECT_FALSE(IsSystemColor(ResolveColor(kButtonFace)));
}

}  // namespace
}  // namespace zent::ui
