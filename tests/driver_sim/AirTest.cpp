/*
 * Puts timed signals into the simulator's virtual air and checks, microsecond by microsecond,
 * where carrier is present. Durations alternate mark and space, starting with a mark, and signals
 * from several calls share the same air until it is cleared. The first tests switch jitter off to
 * compare exact instants; the later ones measure how far jitter moves the edges and how the seed
 * governs it. Invalid input must be refused with a reason and leave no carrier behind.
 */
#include <gtest/gtest.h>

#include "zent/sim/SimKavrin.h"

namespace zent::sim {
namespace {

// Jitter is switched off before each test body, so an edge lands on exactly the microsecond asked
// for.
class ExactAir : public testing::Test {
protected:
    ExactAir() { sim.SetJitterMicros(0); }
    SimKavrin sim;
};

TEST_F(ExactAir, CarrierWhereTheMarksAreEndsExclusive) {
    // Marks cover 1000 to 1499 and 1800 to 1999, with a space from 1500 to 1799. The table probes
    // the last instant inside and the first outside each stretch.
    ASSERT_TRUE(sim.PutSignal({500, 300, 200}, 1000).Ok);
    const std::vector<std::pair<std::int64_t, bool>> expected{
        {999, false}, {1000, true}, {1499, true}, {1500, false}, {1799, false},
        {1800, true}, {1999, true}, {2000, false}};
    for (const auto& [t, carrier] : expected) EXPECT_EQ(sim.CarrierAt(t), carrier) << t;
}

TEST_F(ExactAir, DcdReadsTheLevelNowForEachReceiverKind) {
    ASSERT_TRUE(sim.PutSignal({100}, 50).Ok);
    struct Reading { std::int64_t At; std::int32_t Standard; std::int32_t IrMouse; };
    for (const Reading r : {Reading{0, 1, 0}, Reading{60, 0, 1}, Reading{150, 1, 0}}) {
        // AdvanceMicros takes a step, not an instant, so the difference is passed: 0, then 60,
        // then 90. The mark lasts from 50 to 149, which puts only the reading at 60 inside it. The
        // two receiver kinds report opposite levels.
        sim.AdvanceMicros(r.At - sim.NowMicros());
        sim.SetReceiverKind(ReceiverKind::StandardDcd);
        EXPECT_EQ(sim.DCD(), r.Standard) << r.At;
        sim.SetReceiverKind(ReceiverKind::IrMouse);
        EXPECT_EQ(sim.DCD(), r.IrMouse) << r.At;
    }
}

TEST_F(ExactAir, SignalStartsNowByDefaultAndOverlappingSignalsAddUp) {
    sim.AdvanceMicros(10'000);
    ASSERT_TRUE(sim.PutSignal({100, 100, 100}).Ok);
    // The first signal has marks at 10'000 to 10'099 and 10'200 to 10'299. This one covers 10'050
    // to 10'199, so together they give carrier without a gap up to 10'300.
    ASSERT_TRUE(sim.PutSignal({150}, 10'050).Ok);
    EXPECT_TRUE(sim.CarrierAt(10'000));
    EXPECT_TRUE(sim.CarrierAt(10'150));  // the second signal fills the first one's space
    EXPECT_TRUE(sim.CarrierAt(10'250));
    EXPECT_FALSE(sim.CarrierAt(10'300));
    sim.ClearAir();
    EXPECT_FALSE(sim.CarrierAt(10'000));
}

TEST_F(ExactAir, TextSignalGoesIntoTheAirOrSaysWhyNot) {
    // The leading space does not delay the signal: the first pulse begins at instant 0, the second
    // at 300 + 200 = 500, and carrier ends at 600.
    EXPECT_TRUE(sim.PutSignalText("space 9000\npulse 300\nspace 200\npulse 100\n", 0).Ok);
    EXPECT_TRUE(sim.CarrierAt(0));
    EXPECT_TRUE(sim.CarrierAt(500));
    EXPECT_FALSE(sim.CarrierAt(600));
    // Two pulses in a row break the alternation, and the error names the line of the second one.
    const SimStatus bad = sim.PutSignalText("pulse 300\npulse 200\n");
    EXPECT_FALSE(bad.Ok);
    EXPECT_NE(bad.Error.find("line 2"), std::string::npos) << bad.Error;
}

TEST_F(ExactAir, HeldKeyRepeatsTheFrameForCountOrDuration) {
    const std::vector<std::int32_t> frame{600, 400, 600, 3000};  // trailing space is silence
    ASSERT_TRUE(sim.PutHeldKey(frame, 45'000, 3, 0).Ok);
    // 100'000 / 45'000 is 2.2, rounded up to 3 frames, so both calls must give the same pattern,
    // one from 0 and one from 1'000'000.
    ASSERT_TRUE(sim.PutHeldKeyFor(frame, 45'000, 100'000, 1'000'000).Ok);  // ceil: 3 frames
    for (std::int64_t base : {0, 1'000'000}) {
        // The fourth round, n = 3, looks where another frame would begin and expects silence.
        // Within a frame, 1000 is the start of the second mark (600 + 400), 700 lies in the space,
        // and 1600 is the first instant after the last mark.
        for (std::int64_t n = 0; n < 4; ++n) {
            const std::int64_t start = base + n * 45'000;
            EXPECT_EQ(sim.CarrierAt(start), n < 3) << start;
            EXPECT_EQ(sim.CarrierAt(start + 1000), n < 3) << start;
            EXPECT_FALSE(sim.CarrierAt(start + 700));
            EXPECT_FALSE(sim.CarrierAt(start + 1600));
        }
    }
}

struct BadPut {
    const char* Name;
    std::vector<std::int32_t> Durations;
    std::int64_t Interval;  // 0: a single signal
    // Used only when Interval is not 0; the single-signal cases leave it at 0.
    std::int64_t Count;
    std::int64_t At;
};
void PrintTo(const BadPut& c, std::ostream* os) { *os << c.Name; }

class PutRefuses : public testing::TestWithParam<BadPut> {};

TEST_P(PutRefuses, LeavesTheAirEmptyAndSaysWhy) {
    const BadPut& c = GetParam();
    SimKavrin sim;
    const SimStatus status = c.Interval == 0 ? sim.PutSignal(c.Durations, c.At)
                                             : sim.PutHeldKey(c.Durations, c.Interval, c.Count, c.At);
    EXPECT_FALSE(status.Ok);
    EXPECT_FALSE(status.Error.empty());
    // ASSERT stops at the first stray carrier, where EXPECT could print up to 2000 failures.
    for (std::int64_t t = 0; t < 20'000; t += 10) ASSERT_FALSE(sim.CarrierAt(t)) << t;
}

// Several rows fail only in their sums. In "too_long" each duration fits in 32 bits but the total
// does not; in "far_instant" the start is valid but start + 100 passes INT64_MAX; in
// "held_interval_inside_frame" the frame lasts 1600 us, longer than the 1500 us until the next
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, PutRefuses,
    testing::Values(BadPut{"empty", {}, 0, 0, 0}, BadPut{"zero", {100, 0, 100}, 0, 0, 0},
                    BadPut{"negative", {100, -5}, 0, 0, 0},
                    BadPut{"too_long", {INT32_MAX, 1, INT32_MAX}, 0, 0, 0},
                    BadPut{"negative_instant", {100}, 0, 0, -1},
                    BadPut{"far_instant", {100}, 0, 0, INT64_MAX - 10},
                    BadPut{"held_interval_inside_frame", {600, 400, 600}, 1500, 3, 0},
                    BadPut{"held_zero_count", {600}, 45'000, 0, 0},
                    BadPut{"held_count_huge", {600}, 45'000, 1'000'000'000, 0},
                    BadPut{"held_too_long", {600}, 300'000'000, 3, 0},
                    BadPut{"held_empty_frame", {}, 45'000, 3, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AirPut, HeldKeyForRefusesBadTimes) {
    SimKavrin sim;
    EXPECT_FALSE(sim.PutHeldKeyFor({600}, 0, 100'000).Ok);
    EXPECT_FALSE(sim.PutHeldKeyFor({600}, 45'000, 0).Ok);
    // At one frame per 45'000 us this duration would ask for about 2 * 10^14 frames.
    EXPECT_FALSE(sim.PutHeldKeyFor({600}, 45'000, INT64_MAX).Ok);
}

// Where each edge of a train of 1000 us marks every 5000 us landed.
std::vector<std::int64_t> EdgesOf(SimKavrin& sim, std::int64_t marks) {
    // The level starts as off, so even entries are rising edges and odd ones falling edges. The
    // scan covers instants 0 to marks * 5000 - 1; an edge after that is not reported.
    std::vector<std::int64_t> edges;
    bool level = false;
    for (std::int64_t t = 0; t < marks * 5000; ++t) {
        if (sim.CarrierAt(t) != level) {
            level = !level;
            edges.push_back(t);
        }
    }
    return edges;
}

TEST(Jitter, EveryEdgeMovesByAtMostTheMaximum) {
    SimKavrin sim;  // default: up to 20 us
    const std::int64_t marks = 200;
    ASSERT_TRUE(sim.PutHeldKey({1000}, 5000, marks, 100).Ok);
    // The last mark nominally ends at 100 + 199 * 5000 + 1000 = 996'100. The scan runs to
    // 1'005'000, so that edge is found even when it is moved late.
    const std::vector<std::int64_t> edges = EdgesOf(sim, marks + 1);
    // Checked with ASSERT because the loop works out each nominal place from the index; one
    // missing or extra edge would shift all that follow.
    ASSERT_EQ(edges.size(), 2u * marks);
    std::int64_t moved = 0;
    std::int64_t smallest = 0, largest = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // i / 2 is the mark and i % 2 tells its start from its end: edge 3 is the end of mark 1,
        // at 100 + 5000 + 1000 = 6100.
        const std::int64_t nominal = 100 + static_cast<std::int64_t>(i / 2) * 5000 + (i % 2) * 1000;
        const std::int64_t offset = edges[i] - nominal;
        EXPECT_LE(std::abs(offset), kDefaultJitterMicros) << "edge " << i;
        moved += offset != 0;
        smallest = std::min(smallest, offset);
        largest = std::max(largest, offset);
    }
    // An offset of 0 is a valid draw, so not every edge has to move: more than 360 of the 400
    // must.
    EXPECT_GT(moved, static_cast<std::int64_t>(edges.size()) * 9 / 10);
    EXPECT_LT(smallest, -kDefaultJitterMicros / 2);  // spread both ways
    EXPECT_GT(largest, kDefaultJitterMicros / 2);
}

TEST(Jitter, SameSeedAndCallsGiveTheSameAirOtherSeedsDiffer) {
    auto edgesFor = [](std::optional<std::uint64_t> seed, std::int32_t max) {
        SimKavrin sim;
        // Without a seed the simulator keeps its built-in one, which the first comparison sets
        // against kDefaultJitterSeed.
        if (seed) sim.SetJitterSeed(*seed);
        sim.SetJitterMicros(max);
        sim.PutSignal({1000, 4000, 1000, 4000, 1000}, 100);
        // The single signal ends at 11'100, clear of this train. Seven frames from 15'100 end
        // their last mark at 46'100, inside the 60'000 us that EdgesOf(sim, 12) scans.
        sim.PutHeldKey({1000, 4000}, 5000, 7, 15'100);
        return EdgesOf(sim, 12);
    };
    EXPECT_EQ(edgesFor(std::nullopt, 20), edgesFor(kDefaultJitterSeed, 20));
    EXPECT_EQ(edgesFor(7, 20), edgesFor(7, 20));
    EXPECT_NE(edgesFor(7, 20), edgesFor(8, 20));
    EXPECT_EQ(edgesFor(7, 0), edgesFor(8, 0));  // no jitter: the exact edges
    const std::vector<std::int64_t> exact = edgesFor(7, 0);
    EXPECT_EQ(exact.front(), 100);
    EXPECT_EQ(exact.back(), 15'100 + 6 * 5000 + 1000);  // end of the last held frame
}

TEST(Jitter, ReseedingRestartsTheSequence) {
    SimKavrin sim;
    sim.SetJitterSeed(42);
    sim.PutSignal({1000}, 100);
    const std::vector<std::int64_t> first = EdgesOf(sim, 1);
    sim.ClearAir();
    // Clearing the air does not rewind the jitter sequence: the same signal now takes later draws
    // and lands elsewhere. Only the seed set again below brings the first edges back.
    sim.PutSignal({1000}, 100);
    const std::vector<std::int64_t> next = EdgesOf(sim, 1);
    sim.ClearAir();
    sim.SetJitterSeed(42);
    sim.PutSignal({1000}, 100);
    EXPECT_EQ(EdgesOf(sim, 1), first);
    EXPECT_NE(next, first);
}

TEST(Jitter, MaximumOutsideItsRangeIsRefused) {
    SimKavrin sim;
    EXPECT_FALSE(sim.SetJitterMicros(-1));
    EXPECT_FALSE(sim.SetJitterMicros(kLargestJitterMicros + 1));
    EXPECT_TRUE(sim.SetJitterMicros(kLargestJitterMicros));
}

TEST(Jitter, ShortMarksSurvive) {
    SimKavrin sim;
    sim.SetJitterMicros(kLargestJitterMicros);
    for (int i = 0; i < 50; ++i) {
        // Marks of 1 us, 10 ms apart, starting at 10'000 to 500'000. The largest jitter must not
        // make a mark's end meet or pass its start, as the mark would then vanish.
        const std::int64_t at = 10'000 + i * 10'000;
        ASSERT_TRUE(sim.PutSignal({1}, at).Ok);
    }
    std::int64_t marks = 0;
    bool level = false;
    for (std::int64_t t = 0; t < 520'000; ++t) {
        // Counts rising edges, so a mark that jitter has lengthened still counts once.
        if (sim.CarrierAt(t) && !level) ++marks;
        level = sim.CarrierAt(t);
    }
    EXPECT_EQ(marks, 50);
}

}  // namespace
}  // namespace zent::sim
