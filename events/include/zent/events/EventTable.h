// The table colclsZentEvents and the statements on it. The event ID always goes in as a
// bound parameter. Enabled is stored as 1 (true) or 0 (false) and read as true for any
// number but 0 (so -1 from older files is true); Zone as a 16-bit integer.
// These throw DataError; their callers catch it.
#pragma once

#include <string>

#include "zent/events/Recordset.h"
#include "zent/events/SqliteConnection.h"
#include "zent/events/clsZentEvent.h"

namespace zent::events {

inline constexpr const char* kEventTable = "colclsZentEvents";
inline constexpr const char* kSelectAllEvents = "select * from colclsZentEvents";

// The record in the current row, each column converted to its property's type.
clsZentEvent ReadEventRow(const Recordset& rs);

// Appends a row; an event ID that is already stored fails with a text that names it.
void InsertEventRow(SqliteConnection& connection, const clsZentEvent& record);
// Rewrites the row of the record's event ID; no such row fails (3021).
void UpdateEventRow(SqliteConnection& connection, const clsZentEvent& record);
// Deletes the rows of that event ID; returns how many there were.
int DeleteEventRow(SqliteConnection& connection, const std::string& eventID);

}  // namespace zent::events
