/*
 * Opens an SQLite file named by a connection text and runs single statements on it. Open extracts
 * the path, opens the file, sets up the handle and proves it is a database before keeping it.
 * Execute and Query each build a short-lived Statement, which compiles the text, refuses a second
 * statement and binds the parameters before the first step. Values are copied in both directions,
 * so results outlive the statement. SQLite failures become DataErrors that carry SQLite's code.
 */
#include "zent/events/SqliteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "zent/events/DataError.h"

namespace zent::events {
namespace {

std::string ErrorText(sqlite3* db, int code) {
    // The low byte of an extended code is its primary code: 517 & 0xff is 5, SQLITE_BUSY, so
    // variants of a lock get the same message.
    const int primary = code & 0xff;
    // Without a handle only the general text for the code is available.
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return "The database is locked by another process; gave up after " +
               std::to_string(kBusyTimeoutMs / 1000) + " s (" + text + ")";
    return text;
}

[[noreturn]] void ThrowSqlite(sqlite3* db, int code) { throw DataError(code, ErrorText(db, code)); }

bool OnlySpace(const char* from, const char* to) {
    return std::all_of(from, to, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// One compiled statement with its parameters bound.
class Statement {
public:
    // Nothing is stepped here, so a text refused by these checks has changed nothing. Before the
    // prepare succeeds there is no statement to release and a plain throw will do; later failures
    // must go through Fail.
    Statement(sqlite3* db, const std::string& sql, const SqlParameters& parameters) : m_db(db) {
        // SQLite takes the length as an int, so a longer text would be cut or turned negative by
        // the cast below.
        if (sql.size() > static_cast<std::size_t>(INT_MAX))
            throw DataError(error_number::kInvalidArgument, "The statement text is too long");
        const char* end = sql.data() + sql.size();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, &tail);
        if (rc != SQLITE_OK) ThrowSqlite(db, rc);
        // An empty text or one of comments only compiles without error to a null statement.
        if (m_stmt == nullptr)
            throw DataError(error_number::kInvalidArgument, "The statement text holds no statement");
        RefuseMoreStatements(tail, end);
        Bind(parameters);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while a row is ready.
    bool Step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        ThrowSqlite(m_db, rc);
    }

    std::vector<std::string> ColumnNames() const {
        std::vector<std::string> names;
        const int count = sqlite3_column_count(m_stmt);
        for (int i = 0; i < count; ++i) names.emplace_back(sqlite3_column_name(m_stmt, i));
        return names;
    }

    std::vector<SqlValue> Row() const {
        std::vector<SqlValue> row;
        const int count = sqlite3_column_count(m_stmt);
        row.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) row.push_back(Column(i));
        return row;
    }

private:
    // Text after the first statement may only be space, comments or empty statements: a
    // second statement would run unseen, so it is refused.
    void RefuseMoreStatements(const char* tail, const char* end) {
        // After "delete from t; -- done" the rest compiles to nothing and is accepted; after
        // "delete from t; delete from u" it gives a second statement and is refused. A rest that
        // does not compile is refused as well.
        while (tail != nullptr && tail < end && !OnlySpace(tail, end)) {
            sqlite3_stmt* next = nullptr;
            const char* after = nullptr;
            const int rc = sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &next, &after);
            // Released before the test, since Fail frees only m_stmt; finalising null does
            // nothing.
            sqlite3_finalize(next);
            if (rc != SQLITE_OK || next != nullptr)
                Fail(DataError(error_number::kInvalidArgument,
                               "Only one statement may be run at a time"));
            // Without progress the loop would never end.
            if (after == tail) break;
            tail = after;
        }
    }

    void Bind(const SqlParameters& parameters) {
        // This is the highest placeholder number, 6 for ?1 to ?6. The sizes must agree because
        // SQLite treats an unbound placeholder as Null without an error.
        const int expected = sqlite3_bind_parameter_count(m_stmt);
        if (static_cast<std::size_t>(expected) != parameters.size())
            Fail(DataError(error_number::kInvalidArgument,
                           "The statement takes " + std::to_string(expected) + " parameters, " +
                               std::to_string(parameters.size()) + " given"));
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const int rc = BindOne(static_cast<int>(i) + 1, parameters[i]);
            // The message is built before Fail finalises the statement.
            if (rc != SQLITE_OK) Fail(DataError(rc, ErrorText(m_db, rc)));
        }
    }

    int BindOne(int index, const SqlValue& value) {
        const auto& raw = value.Raw();
        if (const auto* number = std::get_if<std::int64_t>(&raw))
            return sqlite3_bind_int64(m_stmt, index, *number);
        if (const auto* real = std::get_if<double>(&raw)) return sqlite3_bind_double(m_stmt, index, *real);
        if (const auto* text = std::get_if<std::string>(&raw))
            return sqlite3_bind_text64(m_stmt, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        return sqlite3_bind_null(m_stmt, index);
    }

    SqlValue Column(int i) const {
        switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_INTEGER:
                return SqlValue(static_cast<std::int64_t>(sqlite3_column_int64(m_stmt, i)));
            case SQLITE_FLOAT:
                return SqlValue(sqlite3_column_double(m_stmt, i));
            case SQLITE_TEXT: {
                // The text is fetched before its byte count, because fetching may convert it to
                // UTF-8 and change the length.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
                return SqlValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i))));
            }
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i));
                // SQLite returns a null pointer for a blob of length zero, which must not reach
                // the string constructor.
                return SqlValue(bytes == nullptr ? std::string() : std::string(bytes, size));
            }
            default:
                return SqlValue();
        }
    }

    // The constructor is failing: the destructor will not run, so finalise here.
    [[noreturn]] void Fail(const DataError& error) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw error;
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// SQLite here takes names that start with "file:" as URIs, whose options could change how
// the file is opened (create it, open memory instead); a path starting with '/' or "./"
// is always a plain file name.
std::string FileNameOnly(const std::string& path) {
    // The path must not be empty, which DatabasePathOf ensures. "file:a.mdb" becomes
    // "./file:a.mdb".
    return path.front() == '/' ? path : "./" + path;
}

// The braced value that starts at text[start] ('{'), with "}}" read as '}'.
std::string BracedValue(const std::string& text, std::size_t start) {
    // "{a}}b}" gives "a}b": the doubled brace adds one '}' and the single one ends the value. Text
    // after that is not read.
    std::string value;
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] != '}') {
            value += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '}') {
            value += '}';
            ++i;
        } else {
            return value;
        }
    }
    throw DataError(error_number::kInvalidArgument,
                    "The connection text leaves the brace around the database file open");
}

}  // namespace

std::string ConnectionTextOf(const std::string& path) {
    // A '}' alone needs no braces, since it is special only inside them.
    if (path.find(';') == std::string::npos && (path.empty() || path.front() != '{'))
        return kConnectionTextPrefix + path;
    std::string braced = "{";
    // "a;b}.mdb" becomes "{a;b}}.mdb}", which DatabasePathOf turns back into the same path.
    for (char c : path) braced += c == '}' ? std::string("}}") : std::string(1, c);
    return kConnectionTextPrefix + braced + "}";
}

std::string DatabasePathOf(const std::string& connectionText) {
    // Only the search uses the lower-case copy. It has the same length, so positions found in it
    // hold in the original, whose path keeps its case.
    std::string lower(connectionText.size(), '\0');
    std::transform(connectionText.begin(), connectionText.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto key = lower.find("dbq=");
    if (key == std::string::npos)
        throw DataError(error_number::kInvalidArgument,
                        "The connection text names no database file (no DBQ=)");
    const auto start = key + 4;
    const auto stop = connectionText.find(';', start);
    // A ';' inside braces belongs to the path, so the stop position counts only for the plain
    // form. When nothing follows "DBQ=", substr gives an empty text, which fails below.
    std::string path =
        start < connectionText.size() && connectionText[start] == '{'
            ? BracedValue(connectionText, start)
            : connectionText.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
    if (path.empty())
        throw DataError(error_number::kInvalidArgument, "The connection text names no database file");
    return path;
}

// With close_v2, SQLite puts off the real close while statements are still unfinalised.
void SqliteConnection::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqliteConnection::SqliteConnection() = default;
SqliteConnection::~SqliteConnection() = default;

void SqliteConnection::Open(const std::string& connectionText, OpenMode mode) {
    Close();
    // Kept before anything can fail, so that Reopen can try the same text again.
    m_connectionText = connectionText;
    const std::string path = FileNameOnly(DatabasePathOf(connectionText));
    const int flags = SQLITE_OPEN_READWRITE | (mode == OpenMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite can hand out a handle even when the open fails. Owning it at once closes it on each
    // throw below, after the message has been read from it.
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        throw DataError(rc, "Cannot open the database file \"" + path + "\": " + ErrorText(raw, rc));
    // Makes failures carry the extended code, which the duplicate check on inserting an event
    // depends on.
    sqlite3_extended_result_codes(raw, 1);
    // Set before the schema is read, so a lock met there is waited for too.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Any file opens; reading the schema tells whether it is a database at all.
    const int check = sqlite3_exec(raw, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK)
        throw DataError(check, "Cannot use the database file \"" + path + "\": " + ErrorText(raw, check));
    // Taken over only after all checks, so a failed open leaves IsOpen false.
    m_db = std::move(db);
}

void SqliteConnection::Reopen() {
    if (m_connectionText.empty())
        throw DataError(error_number::kConnectionClosed, "The connection has no connection text");
    // Open assigns to m_connectionText, so it gets a copy and not a reference to that same member.
    Open(std::string(m_connectionText));
}

void SqliteConnection::Close() { m_db.reset(); }

sqlite3* SqliteConnection::Handle() const {
    if (!m_db) throw DataError(error_number::kConnectionClosed, "The database connection is not open");
    return m_db.get();
}

int SqliteConnection::Execute(const std::string& sql, const SqlParameters& parameters) {
    Statement statement(Handle(), sql, parameters);
    // A statement is complete only when stepping reports done, so returned rows are stepped over
    // too.
    while (statement.Step()) {
    }
    // SQLite keeps this count for the latest insert, update or delete on the connection, so it is
    // read before another statement runs.
    return sqlite3_changes(m_db.get());
}

Recordset SqliteConnection::Query(const std::string& sql, const SqlParameters& parameters) {
    Statement statement(Handle(), sql, parameters);
    std::vector<std::vector<SqlValue>> rows;
    while (statement.Step()) rows.push_back(statement.Row());
    // The rows are already copies, so the recordset stays valid once the statement is finalised.
    // The column names are there even when no row came.
    return Recordset(statement.ColumnNames(), std::move(rows));
}

}  // namespace zent::events
