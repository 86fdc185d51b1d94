/*
 * Cuts text into lines, words and flags and turns words into numbers. Lines and words are views
 * into the caller's text, which must outlive them, while joined words and flags are new strings.
 * The number readers accept a word whole or return nothing.
 */
#include "TextWords.h"

#include <algorithm>
#include <cctype>

namespace zent::formats {
namespace {

// Counting \r as blank lets SplitWords drop the carriage return that SplitLines leaves at the end
// of a CRLF line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        // With no LF left, find gives npos and min turns it into the end of the text. "a\n\nb"
        // gives "a", "" and "b".
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        std::size_t end = at;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string JoinWords(const std::vector<std::string_view>& words) {
    std::string joined;
    for (std::string_view word : words) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower needs a value in the unsigned char range, and a plain char above 127 may
               // be negative.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view word) {
    // Twelve digits stay below 10^12, so the sum cannot overflow. Leading zeros count towards the
    // limit.
    if (word.empty() || word.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::uint64_t> ParseCode(std::string_view word) {
    // A bare "0x" is too short to count as hexadecimal and then fails as decimal at the x.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const std::string_view digits = hex ? word.substr(2) : word;
    if (digits.empty()) return std::nullopt;
    const unsigned base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int lower = std::tolower(static_cast<unsigned char>(c));
        unsigned digit = 0;
        if (lower >= '0' && lower <= '9') {
            digit = static_cast<unsigned>(lower - '0');
        } else if (hex && lower >= 'a' && lower <= 'f') {
            digit = static_cast<unsigned>(lower - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // Tested before multiplying, since unsigned overflow would wrap unnoticed. After
        // 1844674407370955161 a decimal 5 still fits, giving 2^64 - 1, but a 6 lowers the quotient
        // to 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / base) return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

std::vector<std::string> SplitFlags(std::string_view text) {
    std::vector<std::string> flags;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('|', at), text.size());
        std::string flag;
        // Blanks inside a flag go too, so "space _enc" becomes "SPACE_ENC".
        for (char c : text.substr(at, end - at))
            if (!IsBlank(c)) flag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!flag.empty()) flags.push_back(flag);
        at = end + 1;
    }
    return flags;
}

}  // namespace zent::formats
