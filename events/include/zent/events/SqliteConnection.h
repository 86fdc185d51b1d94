// One connection to an SQLite database file, named by a connection text of the documented
// shape "Driver={Microsoft Access Driver (*.mdb)};DBQ=<path>".
//
// Opening never creates anything: the file must exist (the install step makes it), and a
// file that is not an SQLite database fails at the open. Another process that holds a lock
// is waited for kBusyTimeoutMs, then the statement fails with a clear error. Every value
// from outside goes in as a bound parameter; a text holding more than one statement is
// refused. All failures are DataError.
#pragma once

#include <memory>
#include <string>

#include "zent/events/Recordset.h"
#include "zent/events/SqlValue.h"

struct sqlite3;

namespace zent::events {

inline constexpr int kBusyTimeoutMs = 2000;
inline constexpr const char* kConnectionTextPrefix = "Driver={Microsoft Access Driver (*.mdb)};DBQ=";

// The connection text for a database file. A ';' would end the path early and name another
// file, so a path that holds one (or starts with '{') is given in braces, '}' doubled.
std::string ConnectionTextOf(const std::string& path);

// The file path after "DBQ=" (up to the next ';', or in braces as above); the key is found
// without regard to case. Fails (5) when there is none, it is empty or a brace is left open.
std::string DatabasePathOf(const std::string& connectionText);

// How a connection opens its file; only the install step may create one.
enum class OpenMode { ExistingFile, CreateIfMissing };

class SqliteConnection {
public:
    SqliteConnection();
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Keeps the connection text (also when the open fails) and opens its file. An open
    // connection is closed first.
    void Open(const std::string& connectionText, OpenMode mode = OpenMode::ExistingFile);
    // Opens again with the kept connection text; fails (3704) when there is none.
    void Reopen();
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& ConnectionString() const { return m_connectionText; }

    // Runs one statement and returns the number of rows it changed; rows it returns are
    // dropped.
    int Execute(const std::string& sql, const SqlParameters& parameters = {});
    // Runs one query and copies all its rows.
    Recordset Query(const std::string& sql, const SqlParameters& parameters = {});

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    sqlite3* Handle() const;

    std::unique_ptr<sqlite3, Closer> m_db;
    std::string m_connectionText;
};

}  // namespace zent::events
