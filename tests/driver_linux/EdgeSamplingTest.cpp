// Edges turned into samples: the decoding tests' captures sampled from their edges give the
// simulated receiver's bytes and decode to the stored codes.
#include <gtest/gtest.h>

#include "RecordedSignals.h"
#include "zent/driver/Sampling.h"
#include "zent/linux/common/EdgeSampling.h"

namespace zent::linux_driver {
namespace {

using testing::RecordedSignal;

// Checks how SampleEdges packs timed carrier edges into bytes, eight samples to a byte with the
// earliest in the highest bit. Recorded signals pass through EdgesOfDurations and SampleEdges,
// then are compared with the simulator's bytes and decoded to their stored codes. Small hand-made
// traces cover the boundaries: an edge on a sample instant, no edge at all, and a count that
// differs from the buffer size.
constexpr double kPeriod = 55.0;  // ProcDelay 10 at the shared model
// Passed to both the edge builder and the sampler, which must agree on the time origin.
constexpr std::int64_t kStart = 30'000;

class RecordedCapture : public ::testing::TestWithParam<RecordedSignal> {};

TEST_P(RecordedCapture, SampledEdgesEqualTheSimulatedReceiversBytes) {
    const RecordedSignal& s = GetParam();
    ASSERT_FALSE(s.Durations.empty());
    std::string buffer(1000, '\0');
    SampleEdges(EdgesOfDurations(s.Durations, kStart), kStart, kPeriod, buffer.size(), buffer);
    EXPECT_EQ(buffer, testing::SimulatorRecording(s.Durations));
}

TEST_P(RecordedCapture, DecodesToTheStoredCode) {
    const RecordedSignal& s = GetParam();
    std::string buffer(1000, '\0');
    SampleEdges(EdgesOfDurations(s.Durations, kStart), kStart, kPeriod, buffer.size(), buffer);
    const std::optional<engine::DecodedCommand> d = testing::DecodeRecording(buffer);
    // Has to be fatal, since the next lines dereference the result.
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Outcome, engine::RecordingOutcome::Decoded);
    EXPECT_EQ(d->Code, s.Code);
    EXPECT_TRUE(d->Found);
}

// The name becomes part of the test's name, so GoogleTest needs it unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(DecodingTests, RecordedCapture, ::testing::ValuesIn(testing::RecordedSignals()),
                         [](const auto& info) { return info.param.Name; });

TEST(EdgeSampling, AnEdgeCountsFromTheSampleAtItsInstant) {
    // Samples at 0, 10, 20, ...: carrier from 20 up to (not including) 50.
    const EdgeTrace trace{false, {{20, true}, {50, false}}};
    std::string buffer(1, '\0');
    SampleEdges(trace, 0, 10, 1, buffer);
    // The samples at 20, 30 and 40 are set and the one at 50 is already clear.
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0b0011'1000);
}

TEST(EdgeSampling, TheLevelBeforeTheFirstEdgeHolds) {
    std::string buffer(2, '\0');
    SampleEdges(EdgeTrace{true, {}}, 0, 55, 2, buffer);
    EXPECT_EQ(buffer, std::string(2, '\xFF'));
    // The edge at 220 falls on sample 4, so samples 0 to 3 keep the carrier, giving 0xF0. The
    // second byte must be cleared from the 0xFF left by the previous call.
    SampleEdges(EdgeTrace{true, {{55 * 4, false}}}, 0, 55, 2, buffer);
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0xF0);
    EXPECT_EQ(buffer[1], '\0');
}

TEST(EdgeSampling, FillsOnlyTheBytesAskedForAndNoMoreThanTheBuffer) {
    std::string buffer(4, 'x');
    SampleEdges(EdgeTrace{true, {}}, 0, 55, 2, buffer);
    EXPECT_EQ(buffer, "\xFF\xFFxx");
    std::string shorter(1, '\0');
    // Asks for 100 bytes with room for one; the buffer's size wins.
    SampleEdges(EdgeTrace{true, {}}, 0, 55, 100, shorter);
    EXPECT_EQ(shorter, "\xFF");
}

TEST(EdgeSampling, ASignalEndingOnAMarkEndsItAfterTheMark) {
    const EdgeTrace trace = EdgesOfDurations({100, 50, 200}, 1000);
    // Instants add up from 1000: 1100, 1150, 1350. Without the closing edge the carrier would hold
    // for all later samples.
    const std::vector<LineEdge> expected = {{1000, true}, {1100, false}, {1150, true}, {1350, false}};
    EXPECT_EQ(trace.Edges, expected);
    EXPECT_FALSE(trace.CarrierBefore);
}

TEST(EdgeSampling, TheSamplePeriodIsTheSharedModels) {
    const driver::SamplingModel model;
    EXPECT_DOUBLE_EQ(model.PeriodMicros(10), 55.0);
    EXPECT_DOUBLE_EQ(model.PeriodMicros(0), 40.0);
    EXPECT_DOUBLE_EQ(model.PeriodMicros(100), 190.0);
    // The values above fit 40 + 1.5 × delay, but 101 gives 0 instead of 191.5.
    EXPECT_EQ(model.PeriodMicros(101), 0.0);
}

}  // namespace
}  // namespace zent::linux_driver
