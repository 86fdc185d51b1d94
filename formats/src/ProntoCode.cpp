/*
 * Reads and writes Pronto hex codes and turns them into pulse and space durations in microseconds.
 * ParseProntoCode splits the text into words, ProntoDurations expands these to a signal with a
 * part sent once and a part that repeats, and PressedSignal joins both into one key press.
 * LearnedPronto goes the other way, from durations to words, and FormatProntoCode prints them.
 * Duration lists alternate and start with a pulse, so an even index is a pulse and an odd one a
 * space; Append keeps that rule.
 */
#include "zent/formats/ProntoCode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "TextWords.h"
#include "zent/engine/Rc6Layout.h"

namespace zent::formats {
namespace {

constexpr std::int32_t kRc5HalfBitMicros = 889;
constexpr std::int32_t kRc5FramePeriodMicros = 113778;
constexpr std::int32_t kRc6UnitMicros = 444;
constexpr std::int32_t kRc6FramePeriodMicros = 106667;
constexpr std::int32_t kNecUnitMicros = 560;
constexpr std::int32_t kNecFramePeriodMicros = 108000;
// A repeat part played twice.
constexpr int kPressedRepeats = 2;

std::optional<std::uint16_t> Word(std::string_view text) {
    // Four hex digits fit in 16 bits, so the narrowing below loses nothing.
    if (text.size() != 4) return std::nullopt;
    const std::optional<std::uint64_t> value = ParseCode("0x" + std::string(text));
    if (!value) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::string Hex4(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(word));
    return text;
}

// Pulse/space text joined level by level, starting with a pulse.
template <typename Micros>
void Append(std::vector<Micros>& d, bool mark, std::type_identity_t<Micros> micros) {
    // A zero duration is no level change. Storing it would be harmless to the sum, but its
    // neighbours of the same level could no longer merge.
    if (micros <= 0) return;
    // A space before the first pulse cannot be seen by a receiver, and storing it would shift the
    // meaning of each index.
    if (d.empty() && !mark) return;
    // An odd size means the last entry is a pulse. With {889}, another pulse of 889 gives {1778},
    // while a space of 889 gives {889, 889}.
    if (!d.empty() && (d.size() % 2 == 1) == mark) {
        d.back() += micros;
    } else {
        d.push_back(micros);
    }
}

std::int64_t Total(const std::vector<std::int32_t>& d) {
    std::int64_t sum = 0;
    for (std::int32_t x : d) sum += x;
    return sum;
}

// Pads the frame with a space so that it lasts periodMicros from its first pulse, with at least
// one 560 us unit of silence when the frame is already too long. A frame that ends in a space has
// that space lengthened.
void CloseFrame(std::vector<std::int32_t>& d, std::int32_t periodMicros) {
    Append(d, false, static_cast<std::int32_t>(std::max<std::int64_t>(periodMicros - Total(d), kNecUnitMicros)));
}

// RC5: two start bits, toggle 0, 5 address and 6 command bits; a "1" is space then pulse.
std::vector<std::int32_t> Rc5Frame(std::uint16_t device, std::uint16_t function) {
    // The second start bit carries the inverse of the function's bit 6. Function 70 sends 0 here
    // and its low six bits, 000110, below.
    std::vector<bool> bits = {true, function < 64, false};
    for (int i = 4; i >= 0; --i) bits.push_back(((device >> i) & 1U) != 0);
    for (int i = 5; i >= 0; --i) bits.push_back(((function >> i) & 1U) != 0);
    std::vector<std::int32_t> d;
    for (bool bit : bits) {
        // The first bit is a 1, so its leading space is dropped by Append and the frame begins
        // with its pulse. The bits 1, 1, 0 give 889, 889, 1778, 889: the pulses of the second and
        // third bit touch and merge.
        Append(d, !bit, kRc5HalfBitMicros);
        Append(d, bit, kRc5HalfBitMicros);
    }
    CloseFrame(d, kRc5FramePeriodMicros);
    return d;
}

// RC6 mode 0: a 6 + 2 unit leader, start bit 1, mode 000, trailer 0 (twice as long), 8 device
// and 8 function bits; a "1" is mark then space.
std::vector<std::int32_t> Rc6Frame(std::uint16_t device, std::uint16_t function) {
    std::vector<bool> bits = {true, false, false, false, false};
    for (int i = 7; i >= 0; --i) bits.push_back(((device >> i) & 1U) != 0);
    for (int i = 7; i >= 0; --i) bits.push_back(((function >> i) & 1U) != 0);
    std::vector<std::int32_t> d = {engine::kRc6LeaderMarkUnits * kRc6UnitMicros,
                                   engine::kRc6LeaderSpaceUnits * kRc6UnitMicros};
    for (std::size_t i = 0; i < bits.size(); ++i) {
        // Both halves of the trailer are doubled, so it lasts four units where other bits last
        // two.
        const std::int32_t half = (i == engine::kRc6TrailerIndex ? 2 : 1) * kRc6UnitMicros;
        Append(d, bits[i], half);
        Append(d, !bits[i], half);
    }
    CloseFrame(d, kRc6FramePeriodMicros);
    return d;
}

// NEC: 9 ms / 4.5 ms lead-in, the four bytes least significant bit first, an end pulse.
std::vector<std::int32_t> NecFrame(std::uint16_t first, std::uint16_t second) {
    std::vector<std::int32_t> d = {16 * kNecUnitMicros, 8 * kNecUnitMicros};
    // The high byte of each word goes out first, though the bits inside a byte go out lowest
    // first.
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first),
                                  static_cast<std::uint8_t>(second >> 8), static_cast<std::uint8_t>(second)};
    for (std::uint8_t byte : bytes) {
        for (int i = 0; i < 8; ++i) {
            Append(d, true, kNecUnitMicros);
            Append(d, false, ((byte >> i) & 1U) != 0 ? 3 * kNecUnitMicros : kNecUnitMicros);
        }
    }
    // The last bit's value lies in the length of its space, which needs a pulse to end it.
    Append(d, true, kNecUnitMicros);
    // Words 0000 and 08F7 take 58800 us up to here, which leaves a closing space of 49200 us.
    CloseFrame(d, kNecFramePeriodMicros);
    return d;
}

// Sent while the key is held: 8960, 2240 and 560 us, then silence up to the same period as a full
// frame.
std::vector<std::int32_t> NecRepeatCode() {
    std::vector<std::int32_t> d = {16 * kNecUnitMicros, 4 * kNecUnitMicros, kNecUnitMicros};
    CloseFrame(d, kNecFramePeriodMicros);
    return d;
}

// Joined in 64 bits: zero words let long bursts of a slow clock add up past 32.
std::vector<std::int64_t> Bursts(const std::vector<std::uint16_t>& words, double periodMicros) {
    // The words 10, 0, 10 become one pulse of about 20 periods, as the zero space is dropped and
    // the pulses around it merge.
    std::vector<std::int64_t> d;
    for (std::size_t i = 0; i < words.size(); ++i)
        Append(d, i % 2 == 0, static_cast<std::int64_t>(std::llround(words[i] * periodMicros)));
    return d;
}

// Why a part cannot be played, or nothing; then out holds it.
std::optional<std::string> BurstPart(const std::vector<std::uint16_t>& words, double periodMicros,
                                     std::vector<std::int32_t>& out) {
    const std::vector<std::int64_t> joined = Bursts(words, periodMicros);
    for (std::int64_t micros : joined) {
        // Checked on the joined bursts and before they are narrowed to 32 bits. On a failure out
        // is left as it was.
        if (micros > kLongestProntoBurstMicros) {
            return "a burst of " + std::to_string(micros) + " us is longer than " +
                   std::to_string(kLongestProntoBurstMicros) + " us";
        }
    }
    out.assign(joined.begin(), joined.end());
    return std::nullopt;
}

std::vector<std::uint16_t> Periods(std::vector<std::int32_t> d, double periodMicros) {
    // Pronto counts bursts in pairs, so a list that ends in a pulse gets a closing space of 8960
    // us.
    if (d.size() % 2 == 1) d.push_back(kNecUnitMicros * 16);
    std::vector<std::uint16_t> words;
    for (std::int32_t micros : d) {
        // Rounded up: a run of exactly n receiver samples reads as a shorter unit than one a
        // little longer, so a duration never shrinks below the slots it came from.
        const auto periods = static_cast<long>(std::ceil(micros / periodMicros - 1e-9));
        // At least 1, because a zero word would vanish on reading and merge its neighbours.
        words.push_back(static_cast<std::uint16_t>(std::clamp<long>(periods, 1, 0xFFFF)));
    }
    return words;
}

bool Fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

}  // namespace

ProntoParse ParseProntoCode(std::string_view text) {
    const std::vector<std::string_view> tokens = SplitWords(text);
    std::vector<std::uint16_t> words;
    for (std::string_view token : tokens) {
        const std::optional<std::uint16_t> word = Word(token);
        if (!word) return {std::nullopt, "\"" + std::string(token) + "\" is not a word of 4 hex digits"};
        if (words.size() >= kMostProntoWords) return {std::nullopt, "more than 2048 words"};
        words.push_back(*word);
    }
    // The head is read without further checks below, so this test has to come first.
    if (words.size() < 4) return {std::nullopt, "a Pronto code has at least 4 words"};
    ProntoCode code;
    code.Kind = words[0];
    code.FrequencyWord = words[1];
    const std::size_t once = words[2];
    const std::size_t repeat = words[3];
    if (code.Kind == kProntoLearned || code.Kind == kProntoLearnedUnmodulated) {
        // Both counts are in pairs: 2 + 1 pairs need 4 + 6 = 10 words. Once this holds, the
        // iterator offsets below stay inside the list.
        if (words.size() != 4 + 2 * (once + repeat)) {
            return {std::nullopt, "the code announces " + std::to_string(once) + " + " + std::to_string(repeat) +
                                      " burst pairs but holds " + std::to_string(words.size() - 4) + " words after its head"};
        }
        if (code.FrequencyWord == 0 && code.Kind == kProntoLearned) return {std::nullopt, "the frequency word is 0"};
        code.Once.assign(words.begin() + 4, words.begin() + 4 + static_cast<std::ptrdiff_t>(2 * once));
        code.Repeat.assign(words.begin() + 4 + static_cast<std::ptrdiff_t>(2 * once), words.end());
        return {code, {}};
    }
    // Other kinds keep the words after the frequency as they are, so the device is Once[2] and the
    // function Once[3]. Unknown kinds pass here and are refused by ProntoDurations.
    code.Once.assign(words.begin() + 2, words.end());
    return {code, {}};
}

std::string FormatProntoCode(const ProntoCode& code) {
    std::string text = Hex4(code.Kind) + " " + Hex4(code.FrequencyWord);
    const bool learned = code.Kind == kProntoLearned || code.Kind == kProntoLearnedUnmodulated;
    if (learned) {
        // Halving assumes lists of even length; an odd one would announce a count that
        // ParseProntoCode refuses.
        text += " " + Hex4(static_cast<std::uint16_t>(code.Once.size() / 2)) + " " +
                Hex4(static_cast<std::uint16_t>(code.Repeat.size() / 2));
    }
    for (std::uint16_t w : code.Once) text += " " + Hex4(w);
    for (std::uint16_t w : code.Repeat) text += " " + Hex4(w);
    return text;
}

// Returns nothing when the code cannot be played and then puts the reason in why, which may be
// null.
std::optional<ProntoSignal> ProntoDurations(const ProntoCode& code, std::string* why) {
    ProntoSignal signal;
    // The unmodulated form keeps the clock for its durations.
    const double period = std::max<std::uint16_t>(code.FrequencyWord, 1) * kProntoClockMicros;
    // A frequency word of 0 was raised to 1 above, so the period is never 0 and this division is
    // defined.
    signal.FrequencyHz = code.Kind == kProntoLearnedUnmodulated ? 0 : 1e6 / period;
    switch (code.Kind) {
        case kProntoLearned:
        case kProntoLearnedUnmodulated: {
            std::optional<std::string> problem = BurstPart(code.Once, period, signal.Once);
            if (!problem) problem = BurstPart(code.Repeat, period, signal.Repeat);
            if (problem) {
                Fail(why, *problem);
                return std::nullopt;
            }
            // Counts above zero do not rule this out: words that are all 0 leave both lists empty.
            if (signal.Once.empty() && signal.Repeat.empty()) {
                Fail(why, "the code holds no bursts");
                return std::nullopt;
            }
            return signal;
        }
        case kProntoRc5:
            // 0000 0001 DDDD FFFF after the frequency word.
            if (code.Once.size() != 4 || code.Once[2] > 31 || code.Once[3] > 127) {
                Fail(why, "a 5000 code is 5000 FREQ 0000 0001 DEVICE FUNCTION (device 0..31, function 0..127)");
                return std::nullopt;
            }
            // No part is sent once: each repetition is a whole frame.
            signal.Repeat = Rc5Frame(code.Once[2], code.Once[3]);
            return signal;
        case kProntoRc6:
            if (code.Once.size() != 4 || code.Once[2] > 255 || code.Once[3] > 255) {
                Fail(why, "a 6000 code is 6000 FREQ 0000 0001 DEVICE FUNCTION (device and function 0..255)");
                return std::nullopt;
            }
            signal.Repeat = Rc6Frame(code.Once[2], code.Once[3]);
            return signal;
        case kProntoNec:
            if (code.Once.size() != 4) {
                Fail(why, "a 900A code is 900A FREQ 0000 0001 DEVICE FUNCTION");
                return std::nullopt;
            }
            // F is the high byte: 08F7 passes because the complement of F7 is 08, and 0808 is
            // refused. The device word has no such test.
            if ((code.Once[3] >> 8) != (~code.Once[3] & 0xFF)) {
                Fail(why, "a 900A code's function word is F and its complement");
                return std::nullopt;
            }
            signal.Once = NecFrame(code.Once[2], code.Once[3]);
            signal.Repeat = NecRepeatCode();
            return signal;
        default: break;
    }
    char kind[8];
    std::snprintf(kind, sizeof kind, "%04X", static_cast<unsigned>(code.Kind));
    Fail(why, std::string("Pronto codes of kind ") + kind + " are not read (only 0000, 0100, 5000, 6000 and 900A)");
    return std::nullopt;
}

// The frequency must be above 0, since it is divided by.
ProntoCode LearnedPronto(double frequencyHz, const std::vector<std::int32_t>& once,
                         const std::vector<std::int32_t>& repeat) {
    ProntoCode code;
    const long word = std::lround(1e6 / (frequencyHz * kProntoClockMicros));
    code.FrequencyWord = static_cast<std::uint16_t>(std::clamp<long>(word, 1, 0xFFFF));
    // Taken from the rounded word, not from frequencyHz, so durations are counted in the same
    // clock a reader will derive from the code.
    const double period = code.FrequencyWord * kProntoClockMicros;
    code.Once = Periods(once, period);
    if (!repeat.empty()) code.Repeat = Periods(repeat, period);
    return code;
}

// Each repetition starts with a pulse. For an RC5 code, which has no once part, the result is two
// frames of 113778 us each.
std::vector<std::int32_t> PressedSignal(const ProntoSignal& signal) {
    std::vector<std::int32_t> d = signal.Once;
    for (int i = 0; i < kPressedRepeats; ++i)
        for (std::size_t k = 0; k < signal.Repeat.size(); ++k) Append(d, k % 2 == 0, signal.Repeat[k]);
    return d;
}

}  // namespace zent::formats
