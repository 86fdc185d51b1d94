/*
 * Maps event records to and from rows of the table colclsZentEvents. Writing binds the fields as
 * parameters through one shared column order, and reading fetches them by column name from the
 * recordset's current row. Failures leave as DataError, with clearer texts for a duplicate or an
 * unknown ID.
 */
#include "zent/events/EventTable.h"

#include <sqlite3.h>

#include "zent/events/DataError.h"

namespace zent::events {
namespace {

// The six columns in the order of the placeholders ?1 to ?6 below.
SqlParameters ColumnValues(const clsZentEvent& record) {
    return {record.EventID,  record.EventName,         record.EventDescription,
            record.IRCommand, record.Enabled ? 1 : 0, static_cast<int>(record.Zone)};
}

// These are extended result codes; they arrive only because SqliteConnection::Open turns them on.
// The plain constraint code would match neither.
bool IsUniqueViolation(const DataError& error) {
    return error.Number == SQLITE_CONSTRAINT_UNIQUE || error.Number == SQLITE_CONSTRAINT_PRIMARYKEY;
}

}  // namespace

// The order of the selected columns does not matter, but a Null in one of the six fails the whole
// read.
clsZentEvent ReadEventRow(const Recordset& rs) {
    clsZentEvent record;
    record.EventID = rs.Fields("EventID").ToText();
    record.EventName = rs.Fields("EventName").ToText();
    record.EventDescription = rs.Fields("EventDescription").ToText();
    record.IRCommand = rs.Fields("IRCommand").ToText();
    record.Enabled = rs.Fields("Enabled").ToBoolean();
    record.Zone = rs.Fields("Zone").ToInt16();
    return record;
}

void InsertEventRow(SqliteConnection& connection, const clsZentEvent& record) {
    try {
        connection.Execute(
            "insert into colclsZentEvents (EventID, EventName, EventDescription, IRCommand, Enabled, Zone) "
            "values (?1, ?2, ?3, ?4, ?5, ?6)",
            ColumnValues(record));
    } catch (const DataError& error) {
        if (!IsUniqueViolation(error)) throw;
        throw DataError(error.Number, "An event with the ID \"" + record.EventID +
                                            "\" is already stored (" + error.what() + ")");
    }
}

void UpdateEventRow(SqliteConnection& connection, const clsZentEvent& record) {
    // ?1 serves only to find the row, so an update cannot change an event's ID.
    const int changed = connection.Execute(
        "update colclsZentEvents set EventName = ?2, EventDescription = ?3, IRCommand = ?4, "
        "Enabled = ?5, Zone = ?6 where EventID = ?1",
        ColumnValues(record));
    // SQLite also counts matched rows whose values stay the same, so 0 means that no row has this
    // ID.
    if (changed == 0)
        throw DataError(error_number::kNoCurrentRecord,
                        "No stored event has the ID \"" + record.EventID + "\"");
}

// An unknown ID is no failure here; the result is then 0.
int DeleteEventRow(SqliteConnection& connection, const std::string& eventID) {
    return connection.Execute("delete from colclsZentEvents where EventID = ?1", {eventID});
}

}  // namespace zent::events
