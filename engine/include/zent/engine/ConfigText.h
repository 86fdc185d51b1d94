// Text primitives on the configuration text. Positions are 1-based and 16-bit; 0 means that
// nothing was found. A position past kLastPosition is an overflow (ZentError).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zent::engine {

using Position = std::int16_t;
inline constexpr int kLastPosition = 32767;

inline constexpr std::string_view kCrLf = "\r\n";

// Position just past the first case-insensitive match of needle at start or later, or 0.
// The start is always tried; later starts go up to the second-to-last character of text.
// An empty needle returns start.
Position FindAfter(std::string_view needle, std::string_view text, Position start);

// From p to the end of its line (the next CR, or the end of text), spaces trimmed. The
// character at p always belongs to the value, even when it is the CR.
std::string LineValueAt(std::string_view text, Position p);

// From p up to the next ']' (or the end of text).
std::string SectionNameAt(std::string_view text, Position p);

// Removes leading and trailing spaces from text and returns the result.
std::string TrimText(std::string& text);
// The same trimming as a view into the text, for scans that copy nothing.
std::string_view TrimmedView(std::string_view text);

// text with insert placed before the character at position (length + 1 appends).
std::string InsertText(std::string_view text, std::string_view insert, Position position);

// text without the characters first..last, both included; nothing is cut when last < first.
std::string CutText(std::string_view text, Position first, Position last);

// The leading decimal number of a value (an optional sign, then digits), 0 when there is
// none; std::nullopt when it does not fit in 32 bits.
std::optional<std::int64_t> LeadingNumber(std::string_view value);

// The leading decimal number of a value with its fraction (an optional sign, digits, then
// optionally '.' and digits) rounded to a whole number, a half to the even neighbour: "0.6"
// is 1, "2.5" is 2, "-1.5" is -2. 0 when there is no number; std::nullopt when it does not
// fit in 32 bits.
std::optional<std::int64_t> LeadingNumberRounded(std::string_view value);

// Case-insensitive equality of two texts.
bool SameText(std::string_view a, std::string_view b);

// Length of the file a save writes for text: up to its last ']', then CR LF (the whole text
// when it holds no ']').
std::size_t SavedLength(std::string_view text);

// The edited text, when a save can write it as a file that a load accepts again; otherwise
// the overflow error, so that an edit too long is refused before anything changes.
std::string Savable(std::string edited);

// Raises the overflow error unless p fits in a Position.
Position CheckedPosition(long long p);

}  // namespace zent::engine
