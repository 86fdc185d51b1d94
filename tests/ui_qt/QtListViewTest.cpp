// The list view's Qt table follows row changes one row at a time; after every kind of change
// it shows exactly the model's rows, cells and selection, and a change made in code never
// reaches the model back as a person's click.
#include <gtest/gtest.h>

#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

// Three columns and three rows are filled in by the constructor, before any widget exists, so the
// test also covers a table built from rows already there.
class EventPanel : public UserControl {
public:
    explicit EventPanel(UiHost& host) : UserControl(host, "Zent") {
        ListView1.Move(150, 150, 6000, 3000);
        for (const char* header : {"Event Name", "Event Description", "EventID"})
            ListView1.AddColumn(header, 2000);
        for (const char* id : {"1", "2", "3"}) AddEvent(id);
    }
    // The key is "EM-" and the id, which lets steps find a row after its index has moved.
    // Sub-items count from 1, since column 0 is the item's own text.
    void AddEvent(const std::string& id) {
        ListItem& item = ListView1.AddItem("Event " + id, "EM-" + id);
        item.SetSubItem(1, "Description " + id);
        item.SetSubItem(2, id);
    }
    ListView& ListView1 = Add<ListView>("ListView1");
};

// Model rows count from 1. Reading stops at the column count, so a sub-item set beyond the last
// column is left out, just as the table should not show it.
std::vector<std::vector<std::string>> ModelRows(const ListView& list) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= list.ItemCount(); ++r) {
        const ListItem& item = list.Item(r);
        std::vector<std::string> row{item.Text()};
        for (int c = 1; c < list.ColumnCount(); ++c) row.push_back(item.SubItem(c));
        rows.push_back(row);
    }
    return rows;
}

// A cell without an item reads as empty text, so it equals an empty sub-item in the model.
std::vector<std::vector<std::string>> TableRows(const QTableWidget& table) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < table.columnCount(); ++c) {
            const QTableWidgetItem* cell = table.item(r, c);
            row.push_back(cell == nullptr ? "" : cell->text().toStdString());
        }
        rows.push_back(row);
    }
    return rows;
}

// Turns Qt's row, counted from 0, into the model's index from 1, with 0 for no selection.
int SelectedRow(const QTableWidget& table) {
    const auto rows = table.selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

struct RowStep {
    const char* what;
    std::function<void(EventPanel&)> change;
};

// The steps share one panel, so their order matters. After EM-3 is selected at index 3, removing
// row 1 moves it to index 2, and the selection must move along. Removing EM-3 itself and then the
// last row leaves EM-2 and EM-4, so "select again" picks EM-2.
TEST(QtListView, TheTableFollowsEveryRowChange) {
    const std::vector<RowStep> steps = {
        {"add a row", [](EventPanel& p) { p.AddEvent("4"); }},
        {"change a row's text", [](EventPanel& p) { p.ListView1.Item(2).SetText("Renamed"); }},
        {"change a sub-item", [](EventPanel& p) { p.ListView1.Item(3).SetSubItem(1, "Other"); }},
        {"set a sub-item past the columns",
         [](EventPanel& p) { p.ListView1.Item(1).SetSubItem(7, "hidden"); }},
        {"select a row in code",
         [](EventPanel& p) { p.ListView1.SetSelectedItem(&p.ListView1.Item("EM-3")); }},
        {"remove a row before the selected one", [](EventPanel& p) { p.ListView1.RemoveItem(1); }},
        {"add a row while one is selected", [](EventPanel& p) { p.AddEvent("5"); }},
        {"remove the selected row", [](EventPanel& p) { p.ListView1.RemoveItem("EM-3"); }},
        {"remove the last row", [](EventPanel& p) { p.ListView1.RemoveItem(p.ListView1.ItemCount()); }},
        {"select again", [](EventPanel& p) { p.ListView1.SetSelectedItem(&p.ListView1.Item(1)); }},
        {"clear the rows", [](EventPanel& p) { p.ListView1.ClearItems(); }},
        {"fill again", [](EventPanel& p) { for (const char* id : {"7", "8"}) p.AddEvent(id); }},
    };
    QtUiHost host;
    auto panel = Make<EventPanel>(host);
    int clicks = 0;
    panel->ListView1.OnItemClick = [&](ListItem&) { ++clicks; };
    std::unique_ptr<QtUserControlWidget> widget(host.Embed(*panel, nullptr));
    widget->show();
    auto* table = qobject_cast<QTableWidget*>(widget->WidgetOf(panel->ListView1));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(TableRows(*table), ModelRows(panel->ListView1)) << "rows there before it was shown";
    for (const RowStep& step : steps) {
        step.change(*panel);
        // Compared straight after the change, with no event processing in between, so the table
        // has to be up to date as soon as the model call returns.
        EXPECT_EQ(TableRows(*table), ModelRows(panel->ListView1)) << step.what;
        const ListItem* selected = panel->ListView1.SelectedItem();
        EXPECT_EQ(SelectedRow(*table), selected == nullptr ? 0 : selected->Index()) << step.what;
    }
    // Checked once at the end, so it covers the selections made in code as well as those that
    // shift when rows go.
    EXPECT_EQ(clicks, 0) << "changes made in code are not a person's click";
}

}  // namespace
}  // namespace zent::ui::qt
