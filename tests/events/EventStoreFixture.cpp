/*
 * Puts real SQLite files on disk for the event store tests and reads them back without the event
 * collection. A temporary folder comes first, then one of the two table makers, then InsertEvent,
 * and EventRows shows the result. Opening a RawDatabase creates a missing file, so a test that
 * checks for the file's absence must not open one first.
 */
#include "EventStoreFixture.h"

#include <cstdlib>
#include <stdexcept>

#include "zent/dbinit/EventDatabaseSetup.h"

namespace zent::events::testing {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zent-events-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable string, and the
    // path is valid only after the call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

RawDatabase::RawDatabase(const std::filesystem::path& file) {
    m_connection.Open(ConnectionTextOf(file.string()), OpenMode::CreateIfMissing);
}

std::vector<std::vector<std::string>> RawDatabase::EventRows() {
    Recordset rs = m_connection.Query(
        "select EventID, EventName, EventDescription, IRCommand, Enabled, Zone "
        "from colclsZentEvents order by rowid");
    std::vector<std::vector<std::string>> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<std::string> row;
        for (const auto& name : rs.FieldNames()) {
            const SqlValue& value = rs.Fields(name);
            // Null is checked first because ToText throws on it.
            row.push_back(value.IsNull() ? "<null>" : value.ToText());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool RawDatabase::HasEventTable() {
    Recordset rs = m_connection.Query(
        "select count(*) as n from sqlite_master where type = 'table' and name = 'colclsZentEvents'");
    return rs.Fields("n").ToInt16() == 1;
}

void MakeEventDatabase(const std::filesystem::path& file) { dbinit::SetUpEventDatabase(file); }

void MakeLooseEventTable(const std::filesystem::path& file) {
    // The columns have no type, so SQLite keeps each value as it was given.
    RawDatabase(file).Execute(
        "create table colclsZentEvents (EventID, EventName, EventDescription, IRCommand, Enabled, Zone)");
}

void InsertEvent(RawDatabase& db, const SqlParameters& sixColumns) {
    db.Execute(
        "insert into colclsZentEvents (EventID, EventName, EventDescription, IRCommand, Enabled, Zone) "
        "values (?1, ?2, ?3, ?4, ?5, ?6)",
        sixColumns);
}

}  // namespace zent::events::testing
