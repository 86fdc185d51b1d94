/*
 * Converts a stored SQLite value to text, Boolean or 16-bit integer. Each conversion visits the
 * variant with one overload per kind of value, so Null and unsuitable texts end in a DataError.
 * Texts pass through a shared number parser, and integers, reals and numeric texts share one
 * rounding and range check.
 */
#include "zent/events/SqlValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "zent/events/DataError.h"

namespace zent::events {
namespace {

[[noreturn]] void ThrowNull() { throw DataError(error_number::kInvalidUseOfNull, "Invalid use of Null"); }

[[noreturn]] void ThrowMismatch(const std::string& text, const char* wanted) {
    throw DataError(error_number::kTypeMismatch,
                    "Type mismatch: \"" + text + "\" is not " + wanted);
}

// Only spaces and tabs go; a line break stays and makes a number unreadable. "  12 " has first 2
// and last 3, which gives "12".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The whole text as a number, or nothing.
std::optional<double> NumberIn(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty()) return std::nullopt;
    double value = 0;
    const char* end = trimmed.data() + trimmed.size();
    // The parser ignores the locale and may stop early, so the end is compared too: "12abc" stops
    // at 'a' and gives nothing. A number too large for a double also gives nothing.
    const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool EqualsIgnoringCase(const std::string& text, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        // Setting bit 0x20 turns 'T' (0x54) into 't' (0x74), so the word must be given in lower
        // case.
        const char a = static_cast<char>(text[i] | 0x20);
        if (a != word[i]) return false;
    }
    // Refuses longer texts: "truest" matches four letters but has six.
    return i == text.size();
}

// Half-way values go to the even neighbour, as the default rounding mode does.
std::int16_t Int16From(double value) {
    // 2.5 becomes 2 and 3.5 becomes 4; 32767.5 becomes 32768 and overflows, while -32768.5 becomes
    // -32768 and fits.
    const double rounded = std::nearbyint(value);
    // NaN would pass both range comparisons, hence the finite test. The check must come before the
    // cast, which is undefined for values out of range.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        throw DataError(error_number::kOverflow,
                        "Overflow: " + SqlValue(value).ToText() + " is not a 16-bit integer");
    return static_cast<std::int16_t>(rounded);
}

}  // namespace

std::string SqlValue::ToText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { ThrowNull(); }
        std::string operator()(std::int64_t value) const { return std::to_string(value); }
        std::string operator()(double value) const {
            char text[64];
            // Gives the shortest text that reads back as the same double, so 2.0 becomes "2"; 64
            // characters are ample for it.
            const auto result = std::to_chars(text, text + sizeof text, value);
            return std::string(text, result.ptr);
        }
        std::string operator()(const std::string& value) const { return value; }
    };
    return std::visit(Visitor{}, m_value);
}

bool SqlValue::ToBoolean() const {
    struct Visitor {
        bool operator()(std::monostate) const { ThrowNull(); }
        bool operator()(std::int64_t value) const { return value != 0; }
        bool operator()(double value) const { return value != 0; }
        bool operator()(const std::string& value) const {
            const std::string trimmed = Trimmed(value);
            if (EqualsIgnoringCase(trimmed, "true")) return true;
            if (EqualsIgnoringCase(trimmed, "false")) return false;
            // "0.0" is false and "-1" is true.
            if (const auto number = NumberIn(trimmed)) return *number != 0;
            ThrowMismatch(value, "a Boolean");
        }
    };
    return std::visit(Visitor{}, m_value);
}

std::int16_t SqlValue::ToInt16() const {
    struct Visitor {
        std::int16_t operator()(std::monostate) const { ThrowNull(); }
        std::int16_t operator()(std::int64_t value) const {
            // Integers beyond 2^53 may lose digits as a double, but they are far out of range and
            // still overflow.
            return Int16From(static_cast<double>(value));
        }
        std::int16_t operator()(double value) const { return Int16From(value); }
        std::int16_t operator()(const std::string& value) const {
            if (const auto number = NumberIn(value)) return Int16From(*number);
            ThrowMismatch(value, "a number");
        }
    };
    return std::visit(Visitor{}, m_value);
}

}  // namespace zent::events
