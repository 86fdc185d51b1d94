/*
 * Text primitives under the configuration code: they find a key or header, read the value behind
 * it, cut and insert text, and turn a value into a number. Positions are 1-based and limited by
 * kLastPosition, and 0 from a search means not found. An edit takes a position from FindAfter,
 * removes the old characters with CutText, puts the new ones in with InsertText and passes the
 * result through Savable. No state is shared beyond a constant folding table.
 */
#include "zent/engine/ConfigText.h"

#include <algorithm>
#include <array>

#include "zent/engine/ZentError.h"

namespace zent::engine {
namespace {

// Lower-case folding of single bytes; only A-Z change, as in the system code page searches.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return table;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

// The cast comes first because char may be signed, and a byte above 127 would then index before
// the table.
unsigned char Fold(char c) { return kFold[static_cast<unsigned char>(c)]; }

// Needle matches text at the 1-based start; positions past the text compare unequal.
bool MatchesAt(std::string_view needle, std::string_view text, long long start) {
    for (std::size_t i = 0; i < needle.size(); ++i) {
        const long long at = start + static_cast<long long>(i);
        // The end of the text is tested before the limit, so only a character that exists beyond
        // kLastPosition raises the overflow.
        if (at < 1 || at > static_cast<long long>(text.size())) return false;
        if (at > kLastPosition) throw OverflowError();
        if (Fold(text[static_cast<std::size_t>(at - 1)]) != Fold(needle[i])) return false;
    }
    return true;
}

}  // namespace

// A save replaces what follows the last ] by one line end, so "[A]\r\nx" counts 3 + 2 = 5
// characters, not 6.
std::size_t SavedLength(std::string_view text) {
    const std::size_t lastBracket = text.rfind(']');
    return lastBracket == std::string_view::npos ? text.size() : lastBracket + 1 + kCrLf.size();
}

std::string Savable(std::string edited) {
    if (SavedLength(edited) > static_cast<std::size_t>(kLastPosition)) {
        throw ZentError(kErrOverflow, "Overflow: the configuration would be longer than " +
                                          std::to_string(kLastPosition) + " characters");
    }
    return edited;
}

Position CheckedPosition(long long p) {
    if (p > kLastPosition || p < -kLastPosition - 1) throw OverflowError();
    return static_cast<Position>(p);
}

// Gives the position just after the match: "ab" in "xxab=" from 1 gives 5. Start itself is tried
// first, and an empty needle matches there, so needle[0] below exists.
Position FindAfter(std::string_view needle, std::string_view text, Position start) {
    const long long n = static_cast<long long>(needle.size());
    const long long length = static_cast<long long>(text.size());
    if (MatchesAt(needle, text, start)) return CheckedPosition(start + n);
    // Later starts run up to the second-to-last character; stepping past the 16-bit limit
    // on the way is an overflow.
    const bool overflows = length > kLastPosition;
    // The last character is tried only as start itself: "]" in "ab]" gives 0 from 1 but 4 from 3.
    const long long lastStart = overflows ? kLastPosition : length - 1;
    long long s = std::max<long long>(start + 1, 1);
    // Only starts holding the needle's first character (in either case) can match.
    const char lower = static_cast<char>(Fold(needle[0]));
    const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
    // The next offset of each case at or after the current start, each searched again only
    // once the start has passed it.
    std::size_t nextLower = 0, nextUpper = 0;
    // Forces both searches in the first round; the initial offsets of 0 would otherwise pass for
    // matches at the first character.
    bool stale = true;
    while (s <= lastStart) {
        const std::size_t from = static_cast<std::size_t>(s - 1);
        if (stale || nextLower < from) nextLower = text.find(lower, from);
        if (stale || nextUpper < from) nextUpper = upper == lower ? nextLower : text.find(upper, from);
        stale = false;
        const std::size_t next = std::min(nextLower, nextUpper);
        if (next == std::string_view::npos || static_cast<long long>(next) + 1 > lastStart) break;
        s = static_cast<long long>(next) + 1;
        if (MatchesAt(needle, text, s)) return CheckedPosition(s + n);
        ++s;
    }
    if (overflows) throw OverflowError();
    return 0;
}

// The search for the line end begins one past p, so the character at p belongs to the value
// whatever it is.
std::string LineValueAt(std::string_view text, Position p) {
    if (p < 1 || static_cast<std::size_t>(p) > text.size()) return {};
    const std::size_t from = static_cast<std::size_t>(p) - 1;
    std::size_t end = text.find('\r', from + 1);
    if (end == std::string_view::npos) end = text.size();
    std::string value(text.substr(from, end - from));
    return TrimText(value);
}

std::string SectionNameAt(std::string_view text, Position p) {
    if (p < 1 || static_cast<std::size_t>(p) > text.size()) return {};
    const std::size_t from = static_cast<std::size_t>(p) - 1;
    std::size_t end = text.find(']', from);
    if (end == std::string_view::npos) end = text.size();
    return std::string(text.substr(from, end - from));
}

std::string_view TrimmedView(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Trims the argument in place and also returns a copy: ReplaceLineValue uses the first effect,
// LineValueAt the second.
std::string TrimText(std::string& text) {
    text = std::string(TrimmedView(text));
    return text;
}

// The insert lands in front of the character at position: "X" at 3 in "abcd" gives "abXcd". A
// position past the end appends.
std::string InsertText(std::string_view text, std::string_view insert, Position position) {
    if (position < 1) throw ZentError(kErrInvalidArgument, "Insert position before the text");
    if (text.size() + insert.size() > static_cast<std::size_t>(kLastPosition)) {
        throw OverflowError();
    }
    const std::size_t at = std::min(static_cast<std::size_t>(position) - 1, text.size());
    std::string result;
    result.reserve(text.size() + insert.size());
    result.append(text.substr(0, at)).append(insert).append(text.substr(at));
    return result;
}

// Both ends are included: 2 to 4 of "abcdef" leaves "aef". A last before first cuts nothing, which
// ReplaceLineValue relies on when the old value is a single character.
std::string CutText(std::string_view text, Position first, Position last) {
    if (first < 1) throw ZentError(kErrInvalidArgument, "Cut position before the text");
    if (last < first) return std::string(text);
    const std::size_t from = std::min(static_cast<std::size_t>(first) - 1, text.size());
    const std::size_t to = std::min(static_cast<std::size_t>(last), text.size());
    std::string result(text.substr(0, from));
    result.append(text.substr(to));
    return result;
}

// Reading stops at the first non-digit, so "12ab" gives 12, and text without leading digits gives
// 0 rather than nothing.
std::optional<std::int64_t> LeadingNumber(std::string_view value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    std::int64_t number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10 + (value[i] - '0');
        // One more than INT32_MAX is let through because the sign is applied later: "-2147483648"
        // fits, while "2147483648" is refused below. Stopping here also keeps the 64-bit sum from
        // overflowing.
        if (number > INT32_MAX + std::int64_t{1}) return std::nullopt;
    }
    number = negative ? -number : number;
    if (number > INT32_MAX || number < INT32_MIN) return std::nullopt;
    return number;
}

// Rounds halves to the even neighbour: "2.5" gives 2, "3.5" gives 4 and "2.51" gives 3. The sign
// is taken from the text, since the whole part of "-0.7" is 0 and could not tell that the result
// is -1.
std::optional<std::int64_t> LeadingNumberRounded(std::string_view value) {
    const std::optional<std::int64_t> whole = LeadingNumber(value);
    if (!whole) return std::nullopt;
    std::size_t at = 0;
    const bool negative = !value.empty() && value[0] == '-';
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) ++at;
    while (at < value.size() && value[at] >= '0' && value[at] <= '9') ++at;
    if (at >= value.size() || value[at] != '.') return whole;
    const std::string_view fraction = value.substr(at + 1);
    const std::size_t digits = std::min(fraction.find_first_not_of("0123456789"), fraction.size());
    const std::string_view decimals = fraction.substr(0, digits);
    // Compared as decimals, not as a binary double, so that 0.5 is exactly a half.
    bool up = false;
    if (!decimals.empty() && decimals[0] > '5') up = true;
    if (!decimals.empty() && decimals[0] == '5') {
        const bool moreThanHalf = decimals.find_first_not_of('0', 1) != std::string_view::npos;
        up = moreThanHalf || (*whole % 2 != 0);
    }
    const std::int64_t rounded = up ? *whole + (negative ? -1 : 1) : *whole;
    // Rounding can leave the range that the whole part still met, as "2147483647.5" does.
    if (rounded > INT32_MAX || rounded < INT32_MIN) return std::nullopt;
    return rounded;
}

// The sizes are compared first, as std::equal reads as many bytes of b as a has.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return Fold(x) == Fold(y); });
}

}  // namespace zent::engine
