// A failure inside the engine: a number and a description, as the host's error details want
// them. Every member the host calls catches these at its boundary.
#pragma once

#include <cstdint>
#include <string>

#include "zent/host/Failure.h"

namespace zent::engine {

inline constexpr std::int32_t kErrInvalidArgument = host::error_number::kInvalidArgument;
inline constexpr std::int32_t kErrOverflow = host::error_number::kOverflow;
inline constexpr std::int32_t kErrFileNotFound = host::error_number::kFileNotFound;
inline constexpr std::int32_t kErrFileAccess = host::error_number::kFileAccess;
inline constexpr std::int32_t kErrBadFileFormat = host::error_number::kBadFileFormat;

class ZentError : public host::Failure {
public:
    using Failure::Failure;
    ~ZentError() override;
};

// Thrown when a position would step past the 16-bit limit of the configuration text.
inline ZentError OverflowError() { return ZentError(kErrOverflow, "Overflow"); }

}  // namespace zent::engine
