// An event table on a panel of its own, for the tests of what reads the table's rows.
#pragma once

#include <memory>
#include <string>

#include "zent/events/EventListRow.h"
#include "zent/ui/Ui.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::input::testing {

class TablePanel : public ui::UserControl {
public:
    explicit TablePanel(ui::UiHost& host) : UserControl(host, "TablePanel") {}
    ui::ListView& ListView1 = Add<ui::ListView>("ListView1");
};

struct TestTable {
    TestTable() : panel(ui::Make<TablePanel>(ui)) {}

    void AddRow(const events::clsZentEvent& record) {
        events::WriteEventRow(panel->ListView1.AddItem(record.EventName), record);
    }
    ui::ListView& Table() { return panel->ListView1; }

    ui::testing::ScriptedUi ui;
    std::unique_ptr<TablePanel> panel;
};

}  // namespace zent::input::testing
