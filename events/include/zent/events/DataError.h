// The one failure type of the event store: a number and a text, as the host's error
// details carry them. Every public operation of Data and colclsZentEvents catches it (and
// any other standard exception) at its boundary; nothing of it reaches the host.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace zent::events {

// Numbers of the failures the store reports itself. Failures inside SQLite carry SQLite's
// extended result code instead (for example 2067 for a UNIQUE constraint, 5 for a database
// locked by another process); the small numbers of both kinds overlap, so the description
// is what tells them apart.
namespace error_number {
inline constexpr std::int32_t kInvalidArgument = 5;       // bad key, position or argument
inline constexpr std::int32_t kOverflow = 6;              // a number too big for its type
inline constexpr std::int32_t kOutOfMemory = 7;
inline constexpr std::int32_t kTypeMismatch = 13;         // a value of the wrong kind
inline constexpr std::int32_t kObjectNotSet = 91;         // no Data object, no list view, no record
inline constexpr std::int32_t kInvalidUseOfNull = 94;     // a Null where a value is needed
inline constexpr std::int32_t kDuplicateKey = 457;        // key already in the keyed list
inline constexpr std::int32_t kNoCurrentRecord = 3021;    // end of file, or no row matched
inline constexpr std::int32_t kFieldNotFound = 3265;      // no column of that name
inline constexpr std::int32_t kConnectionClosed = 3704;   // the connection is not open
}  // namespace error_number

class DataError : public std::runtime_error {
public:
    DataError(std::int32_t number, const std::string& description)
        : std::runtime_error(description), m_number(number) {}
    std::int32_t Number() const { return m_number; }

private:
    std::int32_t m_number;
};

// The number to report for any failure caught at a boundary.
std::int32_t ErrorNumberOf(const std::exception& failure);

}  // namespace zent::events
