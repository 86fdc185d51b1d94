// Pronto hex: words of four hexadecimal digits. The learned form (0000, or 0100 without a
// carrier) carries its bursts; the short forms 5000 (RC5), 6000 (RC6 mode 0) and 900A (NEC-like) carry a device
// and a function from which the signal is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zent::formats {

inline constexpr std::uint16_t kProntoLearned = 0x0000;
inline constexpr std::uint16_t kProntoLearnedUnmodulated = 0x0100;
inline constexpr std::uint16_t kProntoRc5 = 0x5000;
inline constexpr std::uint16_t kProntoRc6 = 0x6000;  // RC6 mode 0
inline constexpr std::uint16_t kProntoNec = 0x900A;
// One carrier-period unit of the frequency word, in microseconds.
inline constexpr double kProntoClockMicros = 0.241246;
// More words than any remote's code needs.
inline constexpr std::size_t kMostProntoWords = 2048;
// Longer than any pause of a remote; a learned code's burst (neighbours joined) beyond it is refused.
inline constexpr std::int64_t kLongestProntoBurstMicros = 10'000'000;

struct ProntoCode {
    std::uint16_t Kind = kProntoLearned;
    std::uint16_t FrequencyWord = 0;
    std::vector<std::uint16_t> Once;    // burst pair words (learned); the data words otherwise
    std::vector<std::uint16_t> Repeat;  // burst pair words (learned)
    bool operator==(const ProntoCode&) const = default;
};

struct ProntoParse {
    std::optional<ProntoCode> Code;
    std::string Error;
};

// The words of one code, separated by spaces, tabs or line ends.
ProntoParse ParseProntoCode(std::string_view text);

// Upper-case words joined by single spaces: "0000 006D 0022 0002 ...".
std::string FormatProntoCode(const ProntoCode& code);

// The signal in microseconds: the once part and the repeat part, each as alternating pulse
// and space durations from a pulse. The short forms give the signal they stand for.
struct ProntoSignal {
    double FrequencyHz = 0;
    std::vector<std::int32_t> Once;
    std::vector<std::int32_t> Repeat;
};
std::optional<ProntoSignal> ProntoDurations(const ProntoCode& code, std::string* why = nullptr);

// The learned form of a signal: each part's durations as whole carrier periods, rounded up
// (at least 1); a part that ends in a pulse gets a closing space.
ProntoCode LearnedPronto(double frequencyHz, const std::vector<std::int32_t>& once,
                         const std::vector<std::int32_t>& repeat);

// What a press plays: the once part, then the repeat part twice (a short press held).
std::vector<std::int32_t> PressedSignal(const ProntoSignal& signal);

}  // namespace zent::formats
