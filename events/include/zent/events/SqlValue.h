// One value of a column or of a statement parameter, as SQLite keeps it: Null, an integer,
// a real or a text (a blob is read as its bytes). The conversions are those the event
// record needs and fail with a DataError that says why.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zent::events {

class SqlValue {
public:
    SqlValue() = default;  // Null
    SqlValue(std::int64_t value) : m_value(value) {}
    SqlValue(int value) : m_value(static_cast<std::int64_t>(value)) {}
    SqlValue(double value) : m_value(value) {}
    SqlValue(std::string value) : m_value(std::move(value)) {}
    SqlValue(const char* value) : m_value(std::string(value)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
    const std::variant<std::monostate, std::int64_t, double, std::string>& Raw() const {
        return m_value;
    }

    // Text of the value; a number in plain decimal. Null fails (94).
    std::string ToText() const;
    // A number is true when it is not 0; a text may be "True"/"False" (any case) or a
    // number. Null fails (94), other texts fail (13).
    bool ToBoolean() const;
    // A whole number from -32768 to 32767; a real is rounded half to even first, a text
    // must be a number. Null fails (94), other texts (13), out of range (6).
    std::int16_t ToInt16() const;

    bool operator==(const SqlValue&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> m_value;
};

// Parameters of a statement in the order of its placeholders (?1, ?2, ...).
using SqlParameters = std::vector<SqlValue>;

}  // namespace zent::events
