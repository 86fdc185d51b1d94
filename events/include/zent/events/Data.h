// The database access of one plug-in: one connection to its event database beside the
// plug-in library, opened lazily and reopened when closed. Every operation returns 1 when
// it succeeded and 0 when it failed, and then keeps a fresh HalvaneError that ErrorDetails
// hands out (ModuleName "Data"; ErrorTime in the same "dd-mmm-yyyy hh:mm:ss" form as the
// collection's); nothing throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "zent/events/DataError.h"
#include "zent/events/Recordset.h"
#include "zent/events/SqlValue.h"
#include "zent/events/SqliteConnection.h"
#include "zent/host/HalvaneTypes.h"

namespace zent::events {

inline constexpr const char* kInputDatabaseFile = "inputZent.mdb";
inline constexpr const char* kOutputDatabaseFile = "outputZent.mdb";

// The connection text for a database file in a folder.
std::string ConnectionTextFor(const std::filesystem::path& folder, const std::string& fileName);

class Data {
public:
    Data(std::filesystem::path folder, std::string fileName, Clock clock = LocalNow);
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // The shared connection; callers run their own statements on it (they throw DataError).
    SqliteConnection& Connection() { return m_connection; }
    const host::HalvaneError& ErrorDetails() const { return m_lastError; }

    // Makes sure the connection is open: 1 usable, 0 not.
    std::int32_t CheckConnection();
    // Runs a statement that returns no rows.
    std::int32_t ExecuteSQLCommand(const std::string& sql, const SqlParameters& parameters = {});
    // Runs a query and hands back a disconnected copy of its rows in rs. strContext is
    // accepted and not used.
    std::int32_t ExecuteSQL(const std::string& sql, Recordset& rs,
                            const host::Variant& strContext = {},
                            const SqlParameters& parameters = {});
    // Opens the connection to the plug-in's database file.
    std::int32_t Initialise();
    // Closes the connection if it is open.
    std::int32_t CloseConnection();

private:
    template <class Action>
    std::int32_t Guarded(const char* procedure, const std::string& detail, Action&& action);
    void RequireOpenConnection() const;
    void KeepError(const char* procedure, const std::string& detail, const std::exception& failure);

    std::string m_connectionText;
    Clock m_clock;
    SqliteConnection m_connection;
    host::HalvaneError m_lastError;
};

}  // namespace zent::events
