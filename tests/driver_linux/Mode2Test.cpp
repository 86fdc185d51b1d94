// Mode2 words from a LIRC device rebuilt into the receiver's line.
#include <gtest/gtest.h>
#include <linux/lirc.h>

#include "RecordedSignals.h"
#include "zent/linux/common/Mode2.h"

namespace zent::linux_driver {
namespace {

// The words a LIRC receiver reports for a signal after an idle line: an unmeasured space, the
// durations, then the timeout.
std::vector<std::uint32_t> WordsOf(const std::vector<std::int32_t>& durations,
                                   std::uint32_t timeoutMicros = 125'000) {
    // The full mask value stands for a space of unknown length, so nothing may be timed by adding
    // it up.
    std::vector<std::uint32_t> words{LIRC_SPACE(LIRC_VALUE_MASK)};
    for (std::size_t i = 0; i < durations.size(); ++i) {
        const auto value = static_cast<std::uint32_t>(durations[i]);
        // Even positions are marks and odd ones spaces, so the list has to begin with a mark.
        words.push_back(i % 2 == 0 ? LIRC_PULSE(value) : LIRC_SPACE(value));
    }
    // A timeout of 0 leaves the word out, so the words end with the signal's last duration and
    // more can follow on.
    if (timeoutMicros > 0) words.push_back(LIRC_TIMEOUT(timeoutMicros));
    return words;
}

std::int64_t Total(const std::vector<std::int32_t>& durations) {
    std::int64_t total = 0;
    for (std::int32_t d : durations) total += d;
    return total;
}

TEST(Mode2, WordsReadTogetherEndAtTheirArrival) {
    const std::vector<std::int32_t> signal = {2400, 600, 1200, 600, 600};
    Mode2Timeline timeline;
    timeline.Add(WordsOf(signal), 1'000'000);
    // Time is counted back from the arrival: the timeout ends at 1'000'000, and before it lie
    // 125'000 us of silence and 5400 us of signal, which puts the first pulse at 869'600.
    const std::int64_t start = 1'000'000 - 125'000 - Total(signal);
    EXPECT_EQ(timeline.FirstPulseFrom(0), start);
    EXPECT_EQ(timeline.KnownUntil(), 1'000'000);
    const EdgeTrace trace = timeline.Between(start - 1000, start + 100'000);
    EXPECT_FALSE(trace.CarrierBefore);
    EXPECT_EQ(trace.Edges, EdgesOfDurations(signal, start).Edges);
}

TEST(Mode2, RecordedCapturesSampleAsTheSimulatedReceiver) {
    for (const testing::RecordedSignal& s : testing::RecordedSignals()) {
        Mode2Timeline timeline;
        timeline.Add(WordsOf(s.Durations), 5'000'000);
        const std::optional<std::int64_t> start = timeline.FirstPulseFrom(0);
        ASSERT_TRUE(start) << s.Name;
        std::string buffer(1000, '\0');
        // 440'000 us is 1000 bytes of 8 samples at 55 us. Sampling starts on the first pulse's
        // edge, as IRRecord does, so the different absolute times of the two signals do not
        // matter.
        SampleEdges(timeline.Between(*start, *start + 440'000), static_cast<double>(*start), 55.0,
                    buffer.size(), buffer);
        EXPECT_EQ(buffer, testing::SimulatorRecording(s.Durations)) << s.Name;
    }
}

TEST(Mode2, LaterWordsFollowOnWithoutTheirArrivalMovingThem) {
    // No timeout word here: it would end the run and let the second batch be timed by its own
    // arrival.
    const std::vector<std::uint32_t> all = WordsOf({900, 450, 560, 560, 560}, 0);
    Mode2Timeline together;
    together.Add(all, 2'000'000);
    Mode2Timeline split;
    // The first three words end 3 * 560 = 1680 us before the whole signal does, so this batch
    // arrives that much earlier.
    split.Add({all.begin(), all.begin() + 3}, 2'000'000 - 1680);
    split.Add({all.begin() + 3, all.end()}, 2'000'000 + 777);  // read late: no matter
    EXPECT_EQ(split.Between(0, 3'000'000).Edges, together.Between(0, 3'000'000).Edges);
}

TEST(Mode2, AfterATimeoutTheNextSignalIsTimedByItsOwnArrival) {
    Mode2Timeline timeline;
    timeline.Add({LIRC_PULSE(1000), LIRC_TIMEOUT(100'000)}, 1'000'000);
    // The first pulse ends 100'000 us before its arrival, at 900'000. After the timeout the chain
    // is broken, so this pulse is counted back from 3'000'000 and starts at 2'999'500.
    timeline.Add({LIRC_SPACE(LIRC_VALUE_MASK), LIRC_PULSE(500)}, 3'000'000);
    const EdgeTrace trace = timeline.Between(0, 4'000'000);
    const std::vector<LineEdge> expected = {
        {899'000, true}, {900'000, false}, {2'999'500, true}, {3'000'000, false}};
    EXPECT_EQ(trace.Edges, expected);
}

TEST(Mode2, AnOverflowStartsAfreshAndACarrierReportIsSkipped) {
    Mode2Timeline timeline;
    // The overflow takes up no time, so the pulse ends at the arrival itself. Without the break,
    // the next pulse would follow on at 1'000'000.
    timeline.Add({LIRC_PULSE(1000), LIRC_OVERFLOW(0)}, 1'000'000);
    timeline.Add({LIRC_FREQUENCY(38000), LIRC_PULSE(400)}, 2'000'000);
    const std::vector<LineEdge> expected = {
        {999'000, true}, {1'000'000, false}, {1'999'600, true}, {2'000'000, false}};
    EXPECT_EQ(timeline.Between(0, 3'000'000).Edges, expected);
}

TEST(Mode2, ACaptureSeesOnlyItsOwnStretch) {
    Mode2Timeline timeline;
    timeline.Add({LIRC_PULSE(1000), LIRC_SPACE(1000), LIRC_PULSE(1000)}, 3000);
    // From inside the first pulse to inside the second.
    const EdgeTrace trace = timeline.Between(500, 2500);
    EXPECT_TRUE(trace.CarrierBefore);
    // The window opens inside a mark, which CarrierBefore tells instead of an edge at 500. The
    // mark still on at 2500 is closed there by an added edge.
    const std::vector<LineEdge> expected = {{1000, false}, {2000, true}, {2500, false}};
    EXPECT_EQ(trace.Edges, expected);
    // Inside a pulse the answer is the time asked for. A pulse's end no longer belongs to it, so
    // 1000 leads on to the pulse at 2000 and 3000 finds none.
    EXPECT_EQ(timeline.FirstPulseFrom(500), 500);
    EXPECT_EQ(timeline.FirstPulseFrom(1000), 2000);
    EXPECT_EQ(timeline.FirstPulseFrom(3000), std::nullopt);
}

}  // namespace
}  // namespace zent::linux_driver
