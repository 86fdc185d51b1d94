// Stored commands encoded for sending, put into the simulated air and captured with the
// default (jittering) receiver come back out of both pipelines as the stored code.
#include <gtest/gtest.h>

#include <string>

#include "AirBench.h"

namespace zent::engine {
namespace {

using testing::AirBench;
using testing::TotalMicros;

// One row of the shared table. Both the monitor and the recording must give back its code, family,
// protocol and command exactly.
struct StoredCommand {
    const char* protocol;
    const char* command;
    std::string code;  // without the leading "G"
    std::int16_t family;
};

const StoredCommand kStored[] = {
    {"NEC", "Power", "00000000111111110001000011101111", 0},
    {"NEC", "VolUp", "00000000111111110100000010111111", 0},
    {"SONY", "Power", "101010010000", 1},
    {"SONY", "VolUp", "010010010000", 1},
    {"RC5", "Standby", "11000101001100", 2},
    {"RC5", "VolUp", "11000101010000", 2},
};

// GoogleTest runs each TEST_P of this fixture once per row of kStored, so a new row is checked
// through both pipelines without further code.
class RoundTrip : public ::testing::TestWithParam<StoredCommand> {};

TEST_P(RoundTrip, TheMonitorDecodesTheStoredCode) {
    const StoredCommand& c = GetParam();
    AirBench bench;
    // Encode can change the string it is given, as the toggle test below shows, so it gets a copy
    // and c.code stays the expected value.
    std::string bits = c.code;
    const std::vector<std::int32_t> signal = bench.Encode(c.protocol, bits);
    ASSERT_FALSE(signal.empty());
    ASSERT_TRUE(bench.Sim.PutSignal(signal).Ok);

    // The argument is a point in simulated time, not a duration: monitoring goes on until the last
    // run of the signal is over.
    const std::vector<MonitorDecode> captures =
        bench.Monitor(bench.Sim.NowMicros() + TotalMicros(signal));
    ASSERT_FALSE(captures.empty());
    const MonitorDecode& first = captures.front();
    ASSERT_EQ(first.Outcome, MonitorOutcome::Decoded) << MonitorOutcomeText(first.Outcome);
    EXPECT_EQ(first.CodingFamily, c.family);
    EXPECT_EQ(first.Code, c.code);
    // LookupCode fills CurrentProtocol and CurrentCommand, so it has to run before the two checks
    // on them.
    ASSERT_TRUE(bench.Engine.LookupCode(first.Code));
    EXPECT_EQ(bench.Engine.CurrentProtocol, c.protocol);
    EXPECT_EQ(bench.Engine.CurrentCommand, c.command);
}

TEST_P(RoundTrip, TheRecordingDecodesTheStoredCode) {
    const StoredCommand& c = GetParam();
    AirBench bench;
    std::string bits = c.code;
    const std::vector<std::int32_t> signal = bench.Encode(c.protocol, bits);
    // The signal starts 30 ms from now, so there is silence in front of the first mark when the
    // recording begins.
    ASSERT_TRUE(bench.Sim.PutSignal(signal, bench.Sim.NowMicros() + 30000).Ok);

    const std::optional<DecodedCommand> d = bench.Record();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Outcome, RecordingOutcome::Decoded);
    EXPECT_EQ(d->CodingFamily, c.family);
    EXPECT_EQ(d->Code, c.code);
    // The count leaves out the leading G: 32, 12 or 14 for the stored rows.
    EXPECT_EQ(d->BitCount, static_cast<std::int16_t>(c.code.size()));
    EXPECT_EQ(d->Multisequence, "Y") << "the repetitions equal the frame";
    EXPECT_TRUE(d->Found);
    EXPECT_EQ(d->ProtocolName, c.protocol);
    EXPECT_EQ(d->CommandName, c.command);
    EXPECT_FALSE(d->Runs.Marks.empty());
    EXPECT_FALSE(d->Runs.Spaces.empty());
}

INSTANTIATE_TEST_SUITE_P(BuiltInKinds, RoundTrip, ::testing::ValuesIn(kStored),
                         [](const auto& info) {
                             // The suffix becomes part of the test name, as in RC5Standby.
                             // GoogleTest needs it to be unique and made of letters, digits or
                             // underscores.
                             return std::string(info.param.protocol) + info.param.command;
                         });

TEST(RoundTripFields, WhatTheRecordingViewShowsPerKind) {
    struct Case {
        const char* protocol; std::string code;
        std::string sync, toggle; std::optional<std::int16_t> address, command;
    };
    // In 101010010000 the first seven bits, lowest first, are 1 + 4 + 16 = 21, and the last five,
    // 10000, are 1. In the 14-bit row the five bits after the toggle, 00101, are 5. The 32-bit row
    // reports no address or command at all, which is nullopt and not zero.
    const Case cases[] = {
        // repetitions without a leader: sync on the first sequence only
        {"NEC", "00000000111111110001000011101111", "1", "N", std::nullopt, std::nullopt},
        // SONY command 21, address 1
        {"SONY", "101010010000", "2", "N", 1, 21},
        // the first RC5 send carries toggle 1
        {"RC5", "11000101001100", "0", "1", 5, 76},
    };
    for (const Case& c : cases) {
        // A new bench per case starts the toggle afresh, so the third row is a first encoding and
        // carries 1.
        AirBench bench;
        std::string bits = c.code;
        ASSERT_TRUE(bench.Sim.PutSignal(bench.Encode(c.protocol, bits), 10000).Ok);
        const std::optional<DecodedCommand> d = bench.Record();
        ASSERT_TRUE(d) << c.protocol;
        EXPECT_EQ(d->SyncType, c.sync) << c.protocol;
        EXPECT_EQ(d->Toggle, c.toggle) << c.protocol;
        EXPECT_EQ(d->Address, c.address) << c.protocol;
        EXPECT_EQ(d->Command, c.command) << c.protocol;
    }
}

TEST(RoundTripRc5, EitherToggleGivesTheStoredCode) {
    // One bench serves both passes, because the toggle state has to survive from one encoding to
    // the next.
    AirBench bench;
    for (const char* sentToggle : {"1", "0"}) {  // the toggle flips before every RC5 encoding
        // Set again on each pass, because Encode writes the toggle it sends into bits, at index 2.
        std::string bits = "11000101001100";
        const std::vector<std::int32_t> signal = bench.Encode("RC5", bits);
        ASSERT_EQ(bits.substr(2, 1), sentToggle);

        // Without this the second pass could capture what the first one left in the air.
        bench.Sim.ClearAir();
        ASSERT_TRUE(bench.Sim.PutSignal(signal).Ok);
        const std::vector<MonitorDecode> captures =
            bench.Monitor(bench.Sim.NowMicros() + TotalMicros(signal));
        ASSERT_FALSE(captures.empty());
        EXPECT_EQ(captures.front().Outcome, MonitorOutcome::Decoded) << sentToggle;
        EXPECT_EQ(captures.front().Code, "11000101001100") << "toggle " << sentToggle;

        bench.Sim.ClearAir();
        // The same runs are sent again instead of being encoded again, since another Encode would
        // flip the toggle.
        ASSERT_TRUE(bench.Sim.PutSignal(signal, bench.Sim.NowMicros() + 10000).Ok);
        const std::optional<DecodedCommand> d = bench.Record();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Toggle, sentToggle);
        // On the first pass bits is now 11100101001100, so the sequence and the code differ in
        // their third character; on the second pass they are equal.
        EXPECT_EQ(d->FirstSequence, bits) << "the sequence as received";
        EXPECT_EQ(d->Code, "11000101001100") << "the code with its toggle cleared";
        EXPECT_TRUE(d->Found);
        EXPECT_EQ(d->CommandName, "Standby");
    }
}

TEST(RoundTripExactTiming, NecAtExactly55MicrosecondsDecodes) {
    // Runs of exactly 10 and 30 samples: the space peak is 9 by the first-maximum rule, and
    // 30 lies in the tripled window of the peak 10 that tied with it.
    AirBench bench;
    // Jitter would spread the runs over neighbouring sample counts and break the tie this test
    // depends on.
    ASSERT_TRUE(bench.Sim.SetJitterMicros(0));
    std::string bits = "00000000111111110001000011101111";
    const std::vector<std::int32_t> signal = bench.Encode("NEC", bits);
    ASSERT_TRUE(bench.Sim.PutSignal(signal).Ok);
    const std::vector<MonitorDecode> captures =
        bench.Monitor(bench.Sim.NowMicros() + TotalMicros(signal));
    ASSERT_FALSE(captures.empty());
    for (const MonitorDecode& capture : captures) {
        EXPECT_EQ(capture.Outcome, MonitorOutcome::Decoded);
        EXPECT_EQ(capture.Code, bits);
    }

    // Monitoring has moved the clock past the first copy, so the second is placed from the new
    // current time.
    ASSERT_TRUE(bench.Sim.PutSignal(signal, bench.Sim.NowMicros() + 10000).Ok);
    const std::optional<DecodedCommand> d = bench.Record();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Outcome, RecordingOutcome::Decoded);
    EXPECT_EQ(d->CodingFamily, kFamilyPulseDistance);
    // The peak is the largest sum of three neighbouring counts. Runs of 10 give 9, 10 and 11 the
    // same sum, and the first one wins.
    EXPECT_EQ(d->UnitLength, 9);
    EXPECT_EQ(d->Code, bits);
    EXPECT_TRUE(d->Found);
    EXPECT_EQ(d->ProtocolName, "NEC");
}

TEST(RoundTripMonitor, EveryFrameIsCapturedWholeWhereverTheTickFalls) {
    // The first tick that sees the line active comes up to 2 ms after the signal starts. Each
    // frame and each repetition (11 ms apart) is a capture of its own, never cut in a mark.
    for (std::int64_t phase = 50; phase < 2000; phase += 50) {
        // Phases from 50 to 1950 move the start across the tick in steps of 50 microseconds. A new
        // bench for each keeps the clock and the air free of the phase before.
        AirBench bench;
        std::string bits = "101000000101111100010000111011110110100110010110";
        const std::vector<std::int32_t> signal = bench.Encode("QUICKREP", bits);
        const std::int64_t start = bench.Sim.NowMicros() + phase;
        ASSERT_TRUE(bench.Sim.PutSignal(signal, start).Ok);
        const std::vector<MonitorDecode> captures = bench.Monitor(start + TotalMicros(signal));
        // Fewer than five would mean frames joined or missed, more would mean that one was cut in
        // two.
        ASSERT_EQ(captures.size(), 5U) << "phase " << phase;
        for (const MonitorDecode& capture : captures) {
            EXPECT_EQ(capture.Outcome, MonitorOutcome::Decoded) << "phase " << phase;
            EXPECT_EQ(capture.Code, bits) << "phase " << phase;
        }
    }
}

}  // namespace
}  // namespace zent::engine
