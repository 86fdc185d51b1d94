// An argument that must be a plain decimal number within a range, as the tools take them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zent::tools {

// The value when the whole text is decimal digits (at most 9, so it never overflows) naming a
// number from low to high; nothing otherwise.
inline std::optional<std::int32_t> WholeNumberIn(std::string_view text, std::int32_t low,
                                                 std::int32_t high) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace zent::tools
