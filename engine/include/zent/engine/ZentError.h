// A failure inside the engine: a number and a description, as the host's error details want
// them. Every member the host calls catches these at its boundary.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace zent::engine {

inline constexpr std::int32_t kErrInvalidArgument = 5;
inline constexpr std::int32_t kErrOverflow = 6;
inline constexpr std::int32_t kErrFileNotFound = 53;
inline constexpr std::int32_t kErrFileAccess = 75;
inline constexpr std::int32_t kErrBadFileFormat = 321;

class ZentError : public std::exception {
public:
    ZentError(std::int32_t number, std::string description)
        : Number(number), Description(std::move(description)) {}

    const char* what() const noexcept override { return Description.c_str(); }

    std::int32_t Number;
    std::string Description;
};

// Thrown when a position would step past the 16-bit limit of the configuration text.
inline ZentError OverflowError() { return ZentError(kErrOverflow, "Overflow"); }

}  // namespace zent::engine
