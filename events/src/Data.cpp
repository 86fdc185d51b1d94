/*
 * Runs statements and queries on one SQLite connection for callers that want a result code instead
 * of an exception. The work runs as a lambda inside a shared guard, which returns its result (1 on
 * success) or keeps the failure as the last error and returns 0. Both statement calls first try to
 * get the connection open, so a closed one is opened on demand.
 */
#include "zent/events/Data.h"

#include "zent/events/DataError.h"

namespace zent::events {

std::string ConnectionTextFor(const std::filesystem::path& folder, const std::string& fileName) {
    return ConnectionTextOf((folder / fileName).string());
}

Data::Data(std::filesystem::path folder, std::string fileName, Clock clock)
    : m_connectionText(ConnectionTextFor(folder, fileName)), m_clock(std::move(clock)) {}

// The detail (the SQL or connection text) is passed on with the failure, so the kept error can be
// tied to its input.
template <class Action>
std::int32_t Data::Guarded(const char* procedure, const std::string& detail, Action&& action) {
    try {
        return action();
    } catch (const std::exception& failure) {
        KeepError(procedure, detail, failure);
    } catch (...) {
        KeepError(procedure, detail, std::runtime_error("Unexpected failure"));
    }
    return 0;
}

void Data::KeepError(const char* procedure, const std::string& detail, const std::exception& failure) {
    m_lastError = host::ErrorFromFailure(failure, procedure, "Data", m_clock(), detail);
}

std::int32_t Data::Initialise() {
    return Guarded("Initialise", m_connectionText, [&] {
        m_connection.Open(m_connectionText);
        return 1;
    });
}

std::int32_t Data::CheckConnection() {
    return Guarded("CheckConnection", {}, [&]() -> std::int32_t {
        if (m_connection.IsOpen()) return 1;
        // A kept text means an open was tried before, even one that failed, so that same text is
        // used again.
        if (!m_connection.ConnectionString().empty()) {
            m_connection.Reopen();
            return 1;
        }
        // Initialise has a guard of its own: on failure it returns 0 without throwing, so its
        // error is not overwritten here.
        return Initialise() != 0 ? 1 : 0;
    });
}

void Data::RequireOpenConnection() const {
    // Only a failed CheckConnection just before leaves it closed; its error tells why.
    if (!m_connection.IsOpen())
        throw DataError(m_lastError.Number, "The database connection could not be opened: " +
                                                m_lastError.Description);
}

std::int32_t Data::ExecuteSQLCommand(const std::string& sql, const SqlParameters& parameters) {
    CheckConnection();  // a connection that cannot be made fails the statement below
    return Guarded("ExecuteSQLCommand", sql, [&] {
        RequireOpenConnection();
        m_connection.Execute(sql, parameters);
        return 1;
    });
}

std::int32_t Data::ExecuteSQL(const std::string& sql, Recordset& rs, const host::Variant& /*strContext*/,
                              const SqlParameters& parameters) {
    CheckConnection();  // a connection that cannot be made fails the query below
    // Emptied before the guarded part, so a failed query leaves no rows of an earlier one with the
    // caller.
    rs = Recordset();
    return Guarded("ExecuteSQL", sql, [&] {
        RequireOpenConnection();
        rs = m_connection.Query(sql, parameters);
        return 1;
    });
}

std::int32_t Data::CloseConnection() {
    return Guarded("CloseConnection", {}, [&] {
        m_connection.Close();
        return 1;
    });
}

}  // namespace zent::events
