// The install step of an event database: creates the file and the table colclsZentEvents
// when they are missing, and never touches a table that is there or its rows.
#pragma once

#include <filesystem>

namespace zent::dbinit {

enum class SetupOutcome {
    CreatedFile,     // the file was missing: made, with the table
    AddedTable,      // the file was there without the table
    AlreadyPresent,  // the table was there; nothing changed
};

// The statement that creates the table (data/schema.sql, built in).
const char* EventTableSchema();

// Fails with events::DataError when the file cannot be made or opened (its folder must
// exist) or is not an SQLite database; such a file is left as it was.
SetupOutcome SetUpEventDatabase(const std::filesystem::path& file);

}  // namespace zent::dbinit
