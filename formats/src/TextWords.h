// Small text helpers the readers share: words of a line, numbers as definitions write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zent::formats {

// The text without the UTF-8 byte order mark some editors put first.
std::string_view WithoutByteOrderMark(std::string_view text);

// The lines of a text, split at LF; the n-th line (from 1) is at n - 1. A last LF ends the
// last line rather than starting an empty one.
std::vector<std::string_view> SplitLines(std::string_view text);

// The words of a text, split at spaces, tabs and line ends.
std::vector<std::string_view> SplitWords(std::string_view line);
std::string JoinWords(const std::vector<std::string_view>& words);

// Case-insensitive equality.
bool SameWord(std::string_view a, std::string_view b);

// A decimal number of at most 12 digits, or nothing.
std::optional<std::int64_t> ParseWholeNumber(std::string_view word);

// A code: "0x" and hexadecimal digits, or decimal digits; nothing when it does not fit in 64
// bits or is not a number.
std::optional<std::uint64_t> ParseCode(std::string_view word);

// "SPACE_ENC|CONST_LENGTH" as its flags, upper case.
std::vector<std::string> SplitFlags(std::string_view text);

}  // namespace zent::formats
