// The event table's row operations both panels use. Rows are found by their event ID in
// sub-item 5 (the first such row counts), laid out as events::WriteEventRow writes them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>
#include <string>

#include "zent/events/clsZentEvent.h"
#include "zent/events/colclsZentEvents.h"
#include "zent/events/modData.h"
#include "zent/host/HalvaneTypes.h"
#include "zent/ui/ListView.h"

namespace zent::plugin {

struct EventColumn {
    const char* Header;
    int Width;  // twips
};

// Clears the column headers and adds these, in order.
void SetEventColumns(ui::ListView& table, std::span<const EventColumn> columns);

// Widths that add up to room (each at least kNarrowestColumnTwips): growing, every column in
// its proportion; shrinking, only the columns wider than kNarrowColumnTwips, in theirs, while
// they can; rounding's rest goes to the last column that was scaled.
inline constexpr int kNarrowestColumnTwips = 300;
inline constexpr int kNarrowColumnTwips = 1000;
std::vector<int> FittedColumnWidths(const std::vector<int>& widths, int room);
// The table's columns fitted to its width less its border and scroll bar, so that a panel
// shows every column without scrolling.
void FitEventColumns(ui::ListView& table);

// The first row whose sub-item 5 is the event ID; nullptr when none.
ui::ListItem* FindEventRow(const ui::ListView& table, const std::string& eventID);

// Rewrites the text and sub-items 1 to 4 of the event's row; no row: nothing changes.
void RefreshEventRow(ui::ListView& table, const events::clsZentEvent& record);

// Appends the event as a row without a key.
void AppendEventRow(ui::ListView& table, const events::clsZentEvent& record);

// A zone as the table shows it, as a 16-bit integer (a text that is not one throws).
std::int16_t ZoneOfText(const std::string& text);

// The record a row shows; Enabled is left false (the caller decides it), and a zone that is
// not a number reads as 0.
events::clsZentEvent EventOfRow(const ui::ListItem& row);

// The event IDs of the rows in table order; one empty text when the table is empty.
host::TextArray EventIDsOfTable(const ui::ListView& table);

// The "Enable" and "Disable" entries of the right-click menu: only when the table has rows,
// the selected row's record (blank with no selection) with the new Enabled is written into
// the row and saved in modify mode, which replaces the listed record. A failed save reaches
// the host as the collection's error event.
void SetSelectedEventEnabled(ui::ListView& table, events::colclsZentEvents& collection,
                             bool enabled);

// The delete member's steps, each done even when an earlier one failed: the event's row
// leaves the table and its record the collection; then the database row of the listed
// record's ID is deleted. 0 when the database cannot be reached, else 1. A delete that the
// database refuses throws (the member reports it and gives 0): answered 1, the event had come
// back at the next start while the person was told it was gone.
std::int32_t DeleteEvent(ui::ListView& table, events::colclsZentEvents& collection,
                         events::modData& data, const std::string& eventID);

}  // namespace zent::plugin
