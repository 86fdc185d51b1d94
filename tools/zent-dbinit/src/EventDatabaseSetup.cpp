#include "zent/dbinit/EventDatabaseSetup.h"

#include "zent/events/EventTable.h"
#include "zent/events/SqliteConnection.h"

namespace zent::dbinit {
namespace {

bool HasEventTable(events::SqliteConnection& connection) {
    events::Recordset rs = connection.Query(
        "select count(*) as Tables from sqlite_master where type = 'table' and name = ?1 collate nocase",
        {events::kEventTable});
    return rs.Fields("Tables").ToInt16() > 0;
}

}  // namespace

SetupOutcome SetUpEventDatabase(const std::filesystem::path& file) {
    std::error_code ignored;
    const bool fileWasThere = std::filesystem::exists(file, ignored);
    events::SqliteConnection connection;
    connection.Open(events::ConnectionTextOf(file.string()), events::OpenMode::CreateIfMissing);
    if (HasEventTable(connection)) return SetupOutcome::AlreadyPresent;
    connection.Execute(EventTableSchema());
    return fileWasThere ? SetupOutcome::AddedTable : SetupOutcome::CreatedFile;
}

}  // namespace zent::dbinit
