// The report-style list view: columns, keyed rows with 1-based sub-items, selection, removal.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "zent/ui/Ui.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::ui {
namespace {

// Checks a list view on a user control, starting in every test from two columns and three rows
// keyed EM-1 to EM-3. Rows are reached by key or by their position from 1, and positions shift
// when a row is removed while keys stay. The tests cover lookups, refused keys, selection, user
// events and the notices sent through RowsChanged.
class ListViewTest : public ::testing::Test {
protected:
    testing::ScriptedUi host;
    UserControl panel{host, "Zent"};
    // Refers to a control added to panel, so the order host, panel, list must be kept.
    ListView& list = panel.Add<ListView>("ListView1");

    void SetUp() override {
        // Design ends first, so the columns and rows are added as a running program would add
        // them.
        panel.EndDesign();
        list.AddColumn("Event Name", 2000);
        list.AddColumn("Event Description", 2500);
        for (const char* id : {"1", "2", "3"}) {
            ListItem& item = list.AddItem(std::string("Event ") + id, std::string("EM-") + id);
            item.SetSubItem(1, std::string("Description ") + id);
            // Position 5 lies beyond the two columns: sub-items are not bound by the column count,
            // and 2 to 4 are left unset.
            item.SetSubItem(5, id);
        }
    }
};

TEST_F(ListViewTest, RowsAreOneBasedAndFoundByKey) {
    EXPECT_EQ(list.ColumnCount(), 2);
    EXPECT_EQ(list.Column(2), (ColumnHeader{"Event Description", 2500}));
    EXPECT_EQ(list.ItemCount(), 3);
    EXPECT_EQ(list.Item(1).Text(), "Event 1");
    EXPECT_EQ(list.Item("EM-3").Index(), 3);
    EXPECT_EQ(list.Item(2).SubItem(1), "Description 2");
    EXPECT_EQ(list.Item(2).SubItem(5), "2");
    EXPECT_EQ(list.Item(2).SubItem(3), "") << "a sub-item never set reads empty";
    // FindItem answers an unknown key with null, while Item throws; use the former when a row may
    // be absent.
    EXPECT_EQ(list.FindItem("EM-9"), nullptr);
    EXPECT_THROW(list.Item("EM-9"), ElementNotFound);
    // With three rows, 0 and 4 are the nearest positions outside the range.
    EXPECT_THROW(list.Item(0), ElementNotFound);
    EXPECT_THROW(list.Item(4), ElementNotFound);
    // Sub-items count from 1; the row's own text is read through Text instead.
    EXPECT_THROW(list.Item(1).SubItem(0), InvalidPropertyValue);
}

TEST_F(ListViewTest, ADuplicateKeyIsRefusedAndAddsNothing) {
    EXPECT_THROW(list.AddItem("Again", "EM-2"), DuplicateKey);
    EXPECT_EQ(list.ItemCount(), 3);
    list.AddItem("No key");
    list.AddItem("No key either");
    EXPECT_EQ(list.ItemCount(), 5) << "rows without a key never clash";
}

TEST_F(ListViewTest, RemovingARowRenumbersTheRestAndDropsItsSelection) {
    list.SetSelectedItem(&list.Item("EM-2"));
    ASSERT_TRUE(list.Item(2).Selected());
    // EM-3 moves from row 3 to row 2. Removing row 1 then takes out EM-1 and leaves EM-3 as row 1,
    // so the re-added EM-1 becomes row 2.
    list.RemoveItem("EM-2");
    EXPECT_EQ(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.Item("EM-3").Index(), 2);
    list.RemoveItem(1);
    EXPECT_EQ(list.Item(1).Key(), "EM-3");
    EXPECT_THROW(list.RemoveItem("EM-1"), ElementNotFound);
    list.AddItem("Event 1 again", "EM-1");
    EXPECT_EQ(list.Item("EM-1").Index(), 2) << "a removed key can be used again";
}

TEST_F(ListViewTest, UserClickSelectsAndMouseDownReportsButtonAndPosition) {
    int clicked = 0;
    list.OnItemClick = [&](ListItem& item) { clicked = item.Index(); };
    // Starts as Left so that Right can only have come from the event.
    MouseButton button = MouseButton::Left;
    int x = 0, y = 0;
    list.OnMouseDown = [&](MouseButton b, int, int px, int py) { button = b; x = px; y = py; };
    EXPECT_TRUE(list.UserSelectItem(3));
    EXPECT_EQ(clicked, 3);
    EXPECT_EQ(list.SelectedItem(), &list.Item(3));
    EXPECT_TRUE(list.UserMouseDown(MouseButton::Right, 0, 150, 300));
    EXPECT_EQ(button, MouseButton::Right);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 300);
    list.ClearItems();
    EXPECT_EQ(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.ColumnCount(), 2) << "clearing rows keeps the columns";
}

TEST_F(ListViewTest, EachRowChangeIsToldWithTheRowItConcerns) {
    using What = RowChange::What;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<RowChange> told;
    };
    // The cases run in order on one list and build on each other. Same text relies on the rename
    // before it, and once EM-1 is removed, EM-4 moves from row 4 to row 3, which is the number its
    // next change reports. A removal reports the position the row had, and clearing reports 0.
    const std::vector<Case> cases = {
        {"add", [&] { list.AddItem("Event 4", "EM-4"); }, {{What::Added, 4}}},
        {"text", [&] { list.Item(2).SetText("Renamed"); }, {{What::Changed, 2}}},
        {"same text", [&] { list.Item(2).SetText("Renamed"); }, {}},
        {"sub-item", [&] { list.Item("EM-3").SetSubItem(2, "x"); }, {{What::Changed, 3}}},
        {"remove", [&] { list.RemoveItem("EM-1"); }, {{What::Removed, 1}}},
        {"renumbered", [&] { list.Item("EM-4").SetText("Moved up"); }, {{What::Changed, 3}}},
        {"refused duplicate", [&] { EXPECT_THROW(list.AddItem("Again", "EM-2"), DuplicateKey); }, {}},
        {"clear", [&] { list.ClearItems(); }, {{What::Cleared, 0}}},
    };
    std::vector<RowChange> told;
    // Connected after SetUp has filled the list, so those first rows are not among the notices.
    list.RowsChanged().Connect([&](const RowChange& change) { told.push_back(change); });
    for (const Case& c : cases) {
        // Emptied before each change, so a case sees its own notices and not those of earlier
        // ones.
        told.clear();
        c.change();
        EXPECT_EQ(told, c.told) << c.what;
    }
}

}  // namespace
}  // namespace zent::ui
