// Selections a person changes with the mouse on the real Qt list view and list box: the model
// and the widget agree after every click, and a click on the item already selected runs the
// click handler again, as the model's own user pick does.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>

#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

// Sends simulated left clicks to a Qt table and a Qt list and compares the model's selection, the
// widget's selection and the number of click handler runs. The form fills both controls and counts
// the handler runs; the fixture shows it before a test starts, looks up the widget behind a
// control through the host's window, and aims clicks at the middle of a row or item. Table rows
// count from 1 with 0 for no selection, list items from 0 with -1 for none.
class Lists : public Form {
public:
    explicit Lists(UiHost& host) : Form(host, "Lists") {
        Move(0, 0, 9000, 4500);
        ListView1.Move(120, 120, 4500, 3000);
        ListView1.AddColumn("Event Name", 2000);
        ListView1.AddColumn("EventID", 1500);
        for (const char* id : {"1", "2", "3"}) ListView1.AddItem("Event " + std::string(id), id);
        ListView1.OnItemClick = [this](ListItem&) { ++itemClicks; };
        List1.Move(4800, 120, 3000, 3000);
        for (const char* item : {"NEC", "SONY", "RC5"}) List1.AddItem(item);
        List1.OnClick = [this] { ++listClicks; };
    }
    // Member initialisers run before the constructor body, so the body can fill both controls
    // although they are declared below it.
    ListView& ListView1 = Add<ListView>("ListView1");
    ListBox& List1 = Add<ListBox>("List1");
    int itemClicks = 0;
    int listClicks = 0;
};

class QtSelection : public ::testing::Test {
protected:
    void SetUp() override { form->Show(); }

    template <class W>
    W& WidgetOf(Control& control) {
        // The cast gives null for a widget of another class. A throw reports that, because gtest's
        // ASSERT macros need a function returning void.
        auto* widget = qobject_cast<W*>(host.WindowOf(*form)->WidgetOf(control));
        if (widget == nullptr) throw std::runtime_error("unexpected widget kind");
        return *widget;
    }
    QTableWidget& Table() { return WidgetOf<QTableWidget>(form->ListView1); }
    QListWidget& List() { return WidgetOf<QListWidget>(form->List1); }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        // Rows come in counted from 1 as in the model, so ClickRow(2) hits Qt row 1. The rectangle
        // is in viewport coordinates, which is why the click goes to the viewport and not to the
        // table.
        const QRect cell = Table().visualRect(Table().model()->index(row - 1, 0));
        QTest::mouseClick(Table().viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    void ClickItem(int index, Qt::KeyboardModifiers modifiers = {}) {
        const QRect item = List().visualItemRect(List().item(index));
        QTest::mouseClick(List().viewport(), Qt::LeftButton, modifiers, item.center());
    }
    int ModelRow() const {
        const ListItem* selected = form->ListView1.SelectedItem();
        return selected == nullptr ? 0 : selected->Index();
    }
    int TableRow() {
        // A row counts here only when all its columns are selected.
        const auto rows = Table().selectionModel()->selectedRows();
        return rows.isEmpty() ? 0 : rows.first().row() + 1;
    }
    int ListRow() {
        const auto items = List().selectedItems();
        return items.isEmpty() ? -1 : List().row(items.first());
    }

    // The host stands before the form because the form is built with it and must be destroyed
    // first.
    QtUiHost host;
    std::unique_ptr<Lists> form = Make<Lists>(host);
};

TEST_F(QtSelection, ListViewCtrlClickOnTheSelectedRowClearsTheModelsSelection) {
    ClickRow(2);
    ASSERT_EQ(ModelRow(), 2);
    ClickRow(2, Qt::ControlModifier);
    EXPECT_EQ(TableRow(), 0);
    EXPECT_EQ(ModelRow(), 0) << "the model keeps no row the person no longer sees selected";
    EXPECT_EQ(form->itemClicks, 1);
}

TEST_F(QtSelection, ListViewClickBelowTheRowsClearsTheModelsSelection) {
    ClickRow(3);
    ASSERT_EQ(ModelRow(), 3);
    // Index 2 is the last of the three rows; 40 pixels below its centre is empty space as long as
    // a row is less than 80 pixels high.
    const QRect last = Table().visualRect(Table().model()->index(2, 0));
    QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, last.center() + QPoint(0, 40));
    EXPECT_EQ(TableRow(), 0);
    EXPECT_EQ(ModelRow(), 0);
}

TEST_F(QtSelection, ListViewClickOnTheSelectedRowRunsItemClickAgain) {
    ClickRow(1);
    ClickRow(1);
    EXPECT_EQ(form->itemClicks, 2);
    EXPECT_EQ(ModelRow(), 1);
    EXPECT_EQ(TableRow(), 1);
    // This click both changes the selection and hits an item, yet may add only one run: 2 becomes
    // 3, not 4.
    ClickRow(3);
    EXPECT_EQ(form->itemClicks, 3) << "a new row is one click";
}

TEST_F(QtSelection, ListBoxCtrlClickKeepsTheSelectionTheModelHolds) {
    ClickItem(1);
    ASSERT_EQ(form->List1.ListIndex(), 1);
    ClickItem(1, Qt::ControlModifier);
    EXPECT_EQ(form->List1.ListIndex(), 1);
    EXPECT_EQ(ListRow(), 1) << "the widget shows the selection the model still holds";
}

TEST_F(QtSelection, ListBoxClickOnTheSelectedItemRunsItsClickHandler) {
    ClickItem(0);
    EXPECT_EQ(form->listClicks, 1);
    ClickItem(0);
    EXPECT_EQ(form->listClicks, 2);
    ClickItem(2);
    EXPECT_EQ(form->listClicks, 3) << "a new item is one click";
    EXPECT_EQ(form->List1.ListIndex(), 2);
    EXPECT_EQ(ListRow(), 2);
}

TEST_F(QtSelection, ListBoxSelectionSetInCodeShowsAndClears) {
    form->List1.SetListIndex(2);
    EXPECT_EQ(ListRow(), 2);
    form->List1.SetListIndex(-1);
    EXPECT_EQ(ListRow(), -1);
    EXPECT_EQ(form->listClicks, 2) << "each change in code runs the handler once";
}

}  // namespace
}  // namespace zent::ui::qt
