/*
 * Holds the copied rows of a query and a cursor that moves forward over them. Values are read by
 * column name from the current row, and reading or moving past the end throws.
 */
#include "zent/events/Recordset.h"

#include <algorithm>
#include <cctype>

#include "zent/events/DataError.h"

namespace zent::events {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    // Lengths must match too, so "Zone" and "Zone2" differ. The casts matter because tolower is
    // undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

Recordset::Recordset(std::vector<std::string> columnNames, std::vector<std::vector<SqlValue>> rows)
    : m_columnNames(std::move(columnNames)), m_rows(std::move(rows)), m_open(true) {}

std::size_t Recordset::ColumnIndex(const std::string& name) const {
    // With duplicate column names, the first one wins.
    for (std::size_t i = 0; i < m_columnNames.size(); ++i)
        if (SameName(m_columnNames[i], name)) return i;
    throw DataError(error_number::kFieldNotFound, "The recordset has no field \"" + name + "\"");
}

const SqlValue& Recordset::Fields(const std::string& name) const {
    // Looked up before the end test, so an unknown name is reported as such even without a current
    // row.
    const std::size_t column = ColumnIndex(name);
    if (Eof()) throw DataError(error_number::kNoCurrentRecord, "The recordset is at end of file");
    return m_rows[m_current][column];
}

void Recordset::MoveNext() {
    if (Eof()) throw DataError(error_number::kNoCurrentRecord, "The recordset is at end of file");
    ++m_current;
}

void Recordset::Close() {
    m_rows.clear();
    m_current = 0;
    m_open = false;
}

}  // namespace zent::events
