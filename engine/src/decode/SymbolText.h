// Small helpers shared by the decoding steps. Indices here are 0-based.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zent::engine::decode {

// The third bit of a biphase code is the toggle; stored and looked-up codes carry "0".
inline constexpr std::size_t kToggleIndex = 2;

// "G" (a long mark) and "g" (a long space) both separate frames.
inline bool IsSeparator(char c) { return c == 'g' || c == 'G'; }

inline bool IsSeparatorAt(std::string_view text, std::size_t i) {
    return i < text.size() && IsSeparator(text[i]);
}

// Index of the first separator at or after from, or text.size().
inline std::size_t NextSeparator(std::string_view text, std::size_t from) {
    while (from < text.size() && !IsSeparator(text[from])) ++from;
    return from;
}

// Index of the first non-separator at or after from, or text.size().
inline std::size_t SkipSeparators(std::string_view text, std::size_t from) {
    while (IsSeparatorAt(text, from)) ++from;
    return from;
}

// Number of consecutive c characters starting at from (0 past the end).
inline std::size_t RunLength(std::string_view text, std::size_t from, char c) {
    std::size_t n = 0;
    while (from + n < text.size() && text[from + n] == c) ++n;
    return n;
}

// count characters from the 1-based position first, clipped to the text.
inline std::string MidText(std::string_view text, std::size_t first, std::size_t count) {
    if (first < 1 || first > text.size()) return {};
    return std::string(text.substr(first - 1, count));
}

}  // namespace zent::engine::decode
