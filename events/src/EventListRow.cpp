/*
 * Writes an event record into a list view row: the name is the row's own text, the next four
 * fields are subitems 1 to 4, and the ID has a separate subitem.
 */
#include "zent/events/EventListRow.h"

namespace zent::events {

std::string BooleanWord(bool value) { return value ? "True" : "False"; }

void WriteEventColumns(ui::ListItem& row, const clsZentEvent& record) {
    row.SetText(record.EventName);
    row.SetSubItem(1, record.EventDescription);
    row.SetSubItem(2, record.IRCommand);
    row.SetSubItem(3, BooleanWord(record.Enabled));
    row.SetSubItem(4, std::to_string(record.Zone));
}

void WriteEventRow(ui::ListItem& row, const clsZentEvent& record) {
    WriteEventColumns(row, record);
    row.SetSubItem(kEventIDSubItem, record.EventID);
}

}  // namespace zent::events
