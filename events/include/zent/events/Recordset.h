// A disconnected, read-only copy of a query's rows. It holds everything it shows, so it
// stays readable after the connection that filled it is closed or gone.
//
// Fields are found by column name without regard to case; the current row starts at the
// first one, and Eof() is true once MoveNext has gone past the last (at once for no rows).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "zent/events/SqlValue.h"

namespace zent::events {

class Recordset {
public:
    Recordset() = default;  // no columns, no rows, closed
    Recordset(std::vector<std::string> columnNames, std::vector<std::vector<SqlValue>> rows);

    bool IsOpen() const { return m_open; }
    bool Eof() const { return m_current >= m_rows.size(); }
    std::size_t RecordCount() const { return m_rows.size(); }
    const std::vector<std::string>& FieldNames() const { return m_columnNames; }

    // The value of a column in the current row. At end of file fails (3021); a name that
    // is no column fails (3265).
    const SqlValue& Fields(const std::string& name) const;
    // Goes to the next row; at end of file fails (3021).
    void MoveNext();
    // Drops the rows; the recordset is then empty and at end of file.
    void Close();

private:
    std::size_t ColumnIndex(const std::string& name) const;

    std::vector<std::string> m_columnNames;
    std::vector<std::vector<SqlValue>> m_rows;
    std::size_t m_current = 0;
    bool m_open = false;
};

}  // namespace zent::events
