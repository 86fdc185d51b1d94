#include "zent/dbinit/EventDatabaseSetup.h"

#include "zent/events/DataError.h"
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

// A database is a plain file: a folder or a device in its place is named as what it is
// (SQLite would only say it cannot open it, or report a disk error for /dev/null).
void RequirePlainFileOrNothing(const std::filesystem::path& file) {
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(file, ignored);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return;
    const char* what = std::filesystem::is_directory(status) ? " is a folder, not a database file"
                                                             : " is not a plain file";
    throw events::DataError(host::error_number::kFileAccess, file.string() + what);
}

}  // namespace

SetupOutcome SetUpEventDatabase(const std::filesystem::path& file) {
    RequirePlainFileOrNothing(file);
    std::error_code ignored;
    const bool fileWasThere = std::filesystem::exists(file, ignored);
    events::SqliteConnection connection;
    connection.Open(events::ConnectionTextOf(file.string()), events::OpenMode::CreateIfMissing);
    if (HasEventTable(connection)) return SetupOutcome::AlreadyPresent;
    connection.Execute(EventTableSchema());
    return fileWasThere ? SetupOutcome::AddedTable : SetupOutcome::CreatedFile;
}

}  // namespace zent::dbinit
