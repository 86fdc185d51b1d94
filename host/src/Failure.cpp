/*
 * Maps a caught exception to an error number and packs it, with the caller's context, into a
 * HalvaneError record.
 */
#include "zent/host/Failure.h"

#include <new>

namespace zent::host {

Failure::~Failure() = default;

std::int32_t ErrorNumberOf(const std::exception& failure) {
    // Tested first, so a Failure keeps its own number; a std::runtime_error, matching neither
    // cast, ends as kInvalidArgument.
    if (const auto* known = dynamic_cast<const Failure*>(&failure)) return known->Number;
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return error_number::kOutOfMemory;
    return error_number::kInvalidArgument;
}

HalvaneError ErrorFromFailure(const std::exception& failure, std::string procedure,
                              std::string moduleName, const DateTime& time, std::string detail) {
    HalvaneError error;
    error.Detail = std::move(detail);
    error.ErrorTime = FormatErrorTime(time);
    error.Procedure = std::move(procedure);
    error.ModuleName = std::move(moduleName);
    error.Number = ErrorNumberOf(failure);
    error.Description = failure.what();
    return error;
}

}  // namespace zent::host
