// The one base of every failure a plug-in reports to its host: a number and a description,
// as the host's error details carry them. The engine's and the event store's errors derive
// from it; every member the host calls catches at its boundary and fills a HalvaneError
// with ErrorFromFailure.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "zent/host/ErrorTime.h"
#include "zent/host/HalvaneTypes.h"

namespace zent::host {

// The numbers of the failures the plug-ins report themselves. Failures inside SQLite carry
// SQLite's extended result code instead (for example 2067 for a UNIQUE constraint, 5 for a
// database locked by another process); the small numbers of both kinds overlap, so the
// description is what tells them apart.
namespace error_number {
inline constexpr std::int32_t kInvalidArgument = 5;       // bad key, position or argument
inline constexpr std::int32_t kOverflow = 6;              // a number or position too big
inline constexpr std::int32_t kOutOfMemory = 7;
inline constexpr std::int32_t kTypeMismatch = 13;         // a value of the wrong kind
inline constexpr std::int32_t kFileNotFound = 53;
inline constexpr std::int32_t kFileAccess = 75;           // the file cannot be read or written
inline constexpr std::int32_t kObjectNotSet = 91;         // no Data object, no list view, no record
inline constexpr std::int32_t kInvalidUseOfNull = 94;     // a Null where a value is needed
inline constexpr std::int32_t kBadFileFormat = 321;
inline constexpr std::int32_t kDuplicateKey = 457;        // key already in the keyed list
inline constexpr std::int32_t kNoCurrentRecord = 3021;    // end of file, or no row matched
inline constexpr std::int32_t kFieldNotFound = 3265;      // no column of that name
inline constexpr std::int32_t kConnectionClosed = 3704;   // the connection is not open
}  // namespace error_number

class Failure : public std::exception {
public:
    Failure(std::int32_t number, std::string description)
        : Number(number), Description(std::move(description)) {}
    ~Failure() override;

    const char* what() const noexcept override { return Description.c_str(); }

    std::int32_t Number;
    std::string Description;
};

// The number to report for any failure caught at a boundary: a Failure's own, 7 for memory
// exhaustion, 5 for anything else.
std::int32_t ErrorNumberOf(const std::exception& failure);

// A fresh error report of a failure caught by procedure of moduleName at time.
HalvaneError ErrorFromFailure(const std::exception& failure, std::string procedure,
                              std::string moduleName, const DateTime& time,
                              std::string detail = {});

}  // namespace zent::host
