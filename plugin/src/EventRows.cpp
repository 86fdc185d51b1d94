/*
 * Keeps the rows and columns of an event table in step with event records and with the collection
 * behind them. Rows are found by the text of their ID column, and row and column numbers start at
 * 1. Column fitting divides the table's width in proportion to the present widths. Enabling an
 * event changes its row and saves through the collection, while deleting one goes through the
 * table, the collection and then the database.
 */
#include "zent/plugin/EventRows.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "zent/engine/ConfigText.h"
#include "zent/engine/ZentError.h"
#include "zent/events/EventListRow.h"
#include "zent/events/EventTable.h"

namespace zent::plugin {

using events::kEventIDSubItem;

// Clears first, so a second call replaces the columns instead of adding to them.
void SetEventColumns(ui::ListView& table, std::span<const EventColumn> columns) {
    table.ClearColumns();
    for (const EventColumn& column : columns) table.AddColumn(column.Header, column.Width);
}

namespace {

// The scaled columns (scaled[i]) in their proportions into room less the others' widths; the
// last scaled column takes what rounding leaves.
std::vector<int> ScaledInto(const std::vector<int>& widths, const std::vector<bool>& scaled, int room) {
    long long share = 0;
    int fixed = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (scaled[i]) {
            share += widths[i];
            last = i;
        } else {
            fixed += widths[i];
        }
    }
    std::vector<int> fitted = widths;
    // Without a scaled width there is nothing to share out, and the division below would divide by
    // zero.
    if (share <= 0) return fitted;
    const int shared = room - fixed;
    int used = fixed;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (!scaled[i] || i == last) continue;
        // Widths 1000, 2000 and 3000, all scaled into 3000, become 1000 * 3000 / 6000 = 500, then
        // 1000, and the last gets the remaining 1500, provided the narrowest width allowed is not
        // above these.
        fitted[i] = std::max(kNarrowestColumnTwips, static_cast<int>(widths[i] * shared / share));
        used += fitted[i];
    }
    // Where the narrowest width applies, the columns can add up to more than room.
    fitted[last] = std::max(kNarrowestColumnTwips, room - used);
    return fitted;
}

}  // namespace

// Marks the columns wider than kNarrowColumnTwips as text columns and leaves the split to
// ScaledInto. If the table has room to spare, or the text columns alone could not give up enough,
// all columns are scaled alike. An empty list or a total of zero comes back unchanged.
std::vector<int> FittedColumnWidths(const std::vector<int>& widths, int room) {
    long long total = 0;
    int narrow = 0;
    std::size_t wide = 0;
    std::vector<bool> widthIsText(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        total += widths[i];
        widthIsText[i] = widths[i] > kNarrowColumnTwips;
        if (widthIsText[i]) ++wide;
        else narrow += widths[i];
    }
    if (widths.empty() || total <= 0) return widths;
    // Shrinking, the short columns (a flag, a zone, an ID) keep their headers whole while the
    // text columns give up the room, as long as those stay above the narrowest.
    const bool keepNarrow = room < total && wide > 0 &&
                            room - narrow >= static_cast<int>(wide) * kNarrowestColumnTwips;
    return ScaledInto(widths, keepNarrow ? widthIsText : std::vector<bool>(widths.size(), true), room);
}

void FitEventColumns(ui::ListView& table) {
    // The table's border and its vertical scroll bar, which a full table shows.
    constexpr int kBorderAndScrollBarTwips = 2 * 30 + 17 * 15;
    std::vector<int> widths;
    for (int i = 1; i <= table.ColumnCount(); ++i) widths.push_back(table.Column(i).Width);
    const int room = table.Width() - kBorderAndScrollBarTwips;
    // A table without columns, or one no wider than its border and scroll bar (2 * 30 + 17 * 15 =
    // 315), keeps its widths.
    if (widths.empty() || room <= 0) return;
    table.SetColumnWidths(FittedColumnWidths(widths, room));
}

// Searches from the top for an exact match and returns the table's own row, so that a write
// through the pointer changes the table; nullptr when no row has the ID.
ui::ListItem* FindEventRow(const ui::ListView& table, const std::string& eventID) {
    const int rows = table.ItemCount();
    for (int i = 1; i <= rows; ++i) {
        ui::ListItem& row = table.Item(i);
        if (row.SubItem(kEventIDSubItem) == eventID) return &row;
    }
    return nullptr;
}

// An ID without a row is passed over; no row is added for it.
void RefreshEventRow(ui::ListView& table, const events::clsZentEvent& record) {
    if (ui::ListItem* row = FindEventRow(table, record.EventID))
        events::WriteEventColumns(*row, record);
}

void AppendEventRow(ui::ListView& table, const events::clsZentEvent& record) {
    events::WriteEventRow(table.AddItem(record.EventName), record);
}

std::int16_t ZoneOfText(const std::string& text) {
    const std::string_view digits = engine::TrimmedView(text);
    int zone = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), zone);
    // from_chars stops quietly at the first character it cannot read, so the end is checked too:
    // "12" passes, while "12a" and an empty text are type mismatches.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw engine::ZentError(host::error_number::kTypeMismatch, "Type mismatch");
    // 40000 fits an int but not the 16-bit zone (-32768 to 32767), so it counts as an overflow.
    if (zone < std::numeric_limits<std::int16_t>::min() ||
        zone > std::numeric_limits<std::int16_t>::max())
        throw engine::ZentError(host::error_number::kOverflow, "Overflow");
    return static_cast<std::int16_t>(zone);
}

// Rebuilds a record from what the row shows. Enabled (sub-item 3) is not read back, so a caller
// that needs it sets it, as SetSelectedEventEnabled does.
events::clsZentEvent EventOfRow(const ui::ListItem& row) {
    events::clsZentEvent record;
    record.EventName = row.Text();
    record.EventDescription = row.SubItem(1);
    record.IRCommand = row.SubItem(2);
    record.EventID = row.SubItem(kEventIDSubItem);
    try {
        record.Zone = ZoneOfText(row.SubItem(4));
    } catch (const std::exception&) {
        record.Zone = 0;  // the table only ever shows numbers it was given
    }
    return record;
}

host::TextArray EventIDsOfTable(const ui::ListView& table) {
    host::TextArray ids;
    const int rows = table.ItemCount();
    for (int i = 1; i <= rows; ++i) ids.push_back(table.Item(i).SubItem(kEventIDSubItem));
    // An empty table gives one blank ID, so the array has at least one element.
    if (ids.empty()) ids.emplace_back();
    return ids;
}

void SetSelectedEventEnabled(ui::ListView& table, events::colclsZentEvents& collection,
                             bool enabled) {
    if (table.ItemCount() == 0) return;
    auto record = std::make_shared<events::clsZentEvent>();
    ui::ListItem* row = table.SelectedItem();
    // With no selection the record stays blank and its save fails as the collection reports.
    if (row != nullptr) *record = EventOfRow(*row);
    // Set after the record is filled from the row, since that assignment would overwrite it.
    record->Enabled = enabled;
    if (row != nullptr) row->SetSubItem(3, events::BooleanWord(enabled));
    collection.Save(events::kSaveModify, record);
}

// Returns 1 when the database row was deleted or nothing was listed under the ID, and 0 when there
// is no connection to delete through. A failed database delete throws with its reason; by then the
// table row and the collection entry are already gone.
std::int32_t DeleteEvent(ui::ListView& table, events::colclsZentEvents& collection,
                         events::modData& data, const std::string& eventID) {
    const std::string key = events::EventKey(eventID);
    // Fetched before the removal, because the database delete below still needs the record's
    // EventID.
    const events::EventRecord listed = collection.Item(key);
    if (ui::ListItem* row = FindEventRow(table, eventID)) table.RemoveItem(row->Index());
    // A later add of the same ID must find the key free.
    collection.Remove(key);
    if (!data.objData || data.objData->CheckConnection() != 1) return 0;
    if (!listed) return 1;  // nothing is listed under the ID: no row to delete
    try {
        events::DeleteEventRow(data.objData->Connection(), listed->EventID);
    } catch (const std::exception& failure) {
        throw engine::ZentError(host::error_number::kInvalidArgument,
                                "The event " + eventID + " was not deleted from the database: " +
                                    failure.what());
    }
    return 1;
}

}  // namespace zent::plugin
