/*
 * Reads a number at the start of typed text digit by digit and rounds halves to the even
 * neighbour, as two independent helpers that share no state.
 */
#include "NumberText.h"

#include <cctype>
#include <cmath>

namespace zent::manager {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

long double LeadingFraction(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long double value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        long double scale = 1;
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            scale /= 10;
            value += scale * (text[i] - '0');
        }
    }
    return negative ? -value : value;
}

long double RoundHalfEven(long double value) {
    const long double below = std::floor(value);
    const long double rest = value - below;
    if (rest > 0.5L) return below + 1;
    if (rest < 0.5L) return below;
    // A finite value gets here only as an exact half. For 2.5 below is 2, which is even, so 2
    // stays; for -2.5 below is -3, which is odd, so the result is -2.
    return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

}  // namespace zent::manager
