/*
 * Exercises the steps that prepare captured bytes for decoding. ExpandSamples writes each bit as a
 * character, while TrimMonitorCapture and TrimRecording work on the packed bytes and shorten the
 * silence after the last signal byte. Both trims return no value when too little remains or there
 * is no signal, so a caller has to test the result before using it.
 */
#include <gtest/gtest.h>

#include <string>

#include "zent/engine/DecodeSteps.h"

namespace zent::engine {
namespace {

TEST(ExpandSamples, EightSamplesPerByteEarliestInTheTopBit) {
    struct Case { std::string bytes; std::string samples; };
    const Case cases[] = {
        {"", ""},
        {std::string(1, '\x80'), "10000000"},
        {std::string(1, '\xA5'), "10100101"},
        {std::string("\x01\xFF", 2), "0000000111111111"},
        {std::string(2, '\0'), std::string(16, '0')},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandSamples(c.bytes), c.samples);
}

// Builds a silent capture with signal in its first byte and at lastSignalByte, which must be below
// size. With lastSignalByte 0 the second write replaces the first, and one signal byte remains.
std::string CaptureWithSignalAt(std::size_t size, std::size_t lastSignalByte) {
    std::string capture(size, '\0');
    capture[0] = '\xF0';
    capture[lastSignalByte] = '\x0F';
    return capture;
}

TEST(TrimMonitorCapture, KeepsAtMostOneHundredSilentBytes) {
    struct Case { std::size_t size, lastSignal; std::optional<std::size_t> kept; };
    // The kept size is the last signal index + 1 + 100, but no more than the input: index 200
    // gives 301, while 450 would give 551 and stays at 510.
    const Case cases[] = {
        {510, 0, 101},    // one signal byte and 100 of silence
        {510, 200, 301},
        {510, 450, 510},  // less silence than 100 bytes: all kept
        {510, 509, 510},
        {40, 10, std::nullopt},   // fewer than 50 bytes remain
        {60, 0, 60},
    };
    for (const Case& c : cases) {
        const auto trimmed = TrimMonitorCapture(CaptureWithSignalAt(c.size, c.lastSignal));
        ASSERT_EQ(trimmed.has_value(), c.kept.has_value()) << c.size << " " << c.lastSignal;
        if (!trimmed) continue;
        EXPECT_EQ(trimmed->size(), *c.kept);
        EXPECT_EQ(TrimMonitorCapture(*trimmed), trimmed) << "trimming twice changes nothing";
    }
    // Length does not help a capture without signal: 510 silent bytes give no value.
    EXPECT_FALSE(TrimMonitorCapture(std::string(510, '\0')));
    EXPECT_FALSE(TrimMonitorCapture(""));
}

TEST(TrimRecording, KeepsThirtySilentBytesAndSkipsTheLengthTestWhenNothingIsCut) {
    struct Case { std::size_t size, lastSignal; std::optional<std::size_t> kept; };
    // Index 19 gives 19 + 1 + 30 = 50 and passes, index 10 gives 41 and fails. The 30-byte input
    // is shorter than both yet comes back whole.
    const Case cases[] = {
        {1000, 100, 131},
        {1000, 10, std::nullopt},  // cut to 41 bytes: too short
        {1000, 19, 50},
        {1000, 969, 1000},         // the signal reaches within 30 bytes of the end
        {1000, 999, 1000},
        {30, 5, 30},               // nothing cut, so no length test
    };
    for (const Case& c : cases) {
        const auto trimmed = TrimRecording(CaptureWithSignalAt(c.size, c.lastSignal));
        ASSERT_EQ(trimmed.has_value(), c.kept.has_value()) << c.size << " " << c.lastSignal;
        if (trimmed) {
            EXPECT_EQ(trimmed->size(), *c.kept);
        }
    }
    EXPECT_FALSE(TrimRecording(std::string(1000, '\0')));
}

}  // namespace
}  // namespace zent::engine
