// How an event mapping shows in a list view row: text = EventName; sub-items 1 to 5 =
// EventDescription, IRCommand, Enabled as "True" or "False", Zone in decimal, EventID.
// Other code finds rows by comparing sub-item 5 with an event ID.
#pragma once

#include <string>

#include "zent/events/clsZentEvent.h"
#include "zent/ui/ListView.h"

namespace zent::events {

inline constexpr int kEventIDSubItem = 5;

std::string BooleanWord(bool value);

// Writes the text and sub-items 1 to 4 (everything but the event ID).
void WriteEventColumns(ui::ListItem& row, const clsZentEvent& record);
// Writes the whole row, sub-item 5 included.
void WriteEventRow(ui::ListItem& row, const clsZentEvent& record);

}  // namespace zent::events
