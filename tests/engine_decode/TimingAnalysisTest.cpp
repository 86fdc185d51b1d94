/*
 * Tests how the coding family and the unit length are derived from raw samples. MeasureTiming
 * counts mark and space lengths in two histograms, takes a peak from each as FindHistogramPeak
 * does, and compares the other runs with doubled and tripled peaks. A missing peak or peaks too
 * far apart make the result unusable, whereas an unknown family, 99, is still usable. The sample
 * texts are built from run lengths, marks first.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "DecodeFixtures.h"
#include "zent/engine/DecodeSteps.h"

namespace zent::engine {
namespace {

using testing::Repeated;
using testing::Runs;

// Each recorded run adds one to a histogram, so the sum is the number of runs that were counted.
int Total(const RunHistogram& h) { return std::accumulate(h.begin(), h.end(), 0); }

struct FamilyCase {
    const char* name;
    std::string samples;
    std::int16_t family;
    std::int16_t unit;
};

TEST(MeasureTiming, FamilyRules) {
    // Runs of 10 alone peak at 9. In the third row spaces of 10 and 11 peak at 10, while the unit
    // stays 9, the mark peak. In the last row the spaces include one 8, six 9s and six 10s: the
    // sum around 9 is 13 and around 10 is 12, so there is no tie and no second window that could
    // take in the 30.
    const FamilyCase cases[] = {
        // single and doubled marks and spaces: biphase
        {"1- and 2-unit marks and spaces", Repeated(Runs({10, 10, 20, 10, 10, 20}), 4), 2, 9},
        // constant marks, doubled spaces: pulse distance
        {"constant marks, doubled spaces", Repeated(Runs({10, 10, 10, 20}), 6), 0, 9},
        // constant marks, tripled spaces, with the space peak at 10 (counts at 11, none at 8)
        {"constant marks, tripled spaces", Repeated(Runs({10, 10, 10, 11, 10, 31}), 4), 0, 9},
        // doubled marks, constant spaces: pulse width
        {"doubled marks, constant spaces", Repeated(Runs({10, 10, 20, 10, 10, 10}), 4), 1, 9},
        // nothing doubled or tripled: unknown, yet the analysis succeeds
        {"constant marks and spaces", Repeated(Runs({10, 10}), 12), 99, 9},
        // NEC sampled exactly: spaces of 10 and 30 put the space peak at 9 (first maximum);
        // 30 lies outside its tripled window 26..29 but inside that of the tied peak 10
        {"exact NEC timing", Runs({160, 80}) + Repeated(Runs({10, 10, 10, 30}), 8), 0, 9},
        // spaces of 9 and 10 with one of 8 put the peak at 9 without a tie: 30 stays outside
        {"tripled spaces beyond an untied peak",
         Runs({160, 80, 10, 8}) + Repeated(Runs({10, 9, 10, 10, 10, 30}), 6), 99, 9},
    };
    for (const FamilyCase& c : cases) {
        const TimingAnalysis t = MeasureTiming(c.samples);
        EXPECT_TRUE(t.Usable) << c.name;
        EXPECT_EQ(t.CodingFamily, c.family) << c.name;
        EXPECT_EQ(t.UnitLength, c.unit) << c.name;
    }
}

TEST(MeasureTiming, ExactNecTimingPutsTheSpacePeakAtNine) {
    const TimingAnalysis t = MeasureTiming(Runs({160, 80}) + Repeated(Runs({10, 10, 10, 30}), 8));
    EXPECT_EQ(t.SpacePeak, 9);
    EXPECT_EQ(t.MarkPeak, 9);
    EXPECT_EQ(t.MarkHistogram[99], 1) << "the 160-sample leader is counted at 99";
    EXPECT_EQ(t.SpaceHistogram[80], 1);
}

TEST(MeasureTiming, PeaksAtMostFiveApart) {
    // runs of n samples peak at n - 1
    struct Case { int mark, space; bool usable; };
    const Case cases[] = {{10, 15, true}, {10, 16, false}, {15, 10, true}, {16, 10, false}};
    for (const Case& c : cases) {
        // The extra mark closes the samples, which would otherwise end in a space and count a
        // final mark of zero. Marks of 10 and spaces of 15 peak at 9 and 14, five apart; spaces of
        // 16 peak at 15, one too many.
        const TimingAnalysis t = MeasureTiming(Repeated(Runs({c.mark, c.space}), 10) + Runs({c.mark}));
        EXPECT_EQ(t.Usable, c.usable) << "marks " << c.mark << ", spaces " << c.space;
    }
}

TEST(MeasureTiming, FailsWithoutAPeakInEitherHistogram) {
    // runs of 2 and of 95 (counted at 99) lie outside the peak window
    EXPECT_FALSE(MeasureTiming(Repeated(Runs({10, 2}), 10)).Usable);
    EXPECT_FALSE(MeasureTiming(Repeated(Runs({95, 10}), 10)).Usable);
    EXPECT_FALSE(MeasureTiming("").Usable);
    // An unbroken line, here as long as 510 expanded bytes, leaves no run inside the peak window.
    EXPECT_FALSE(MeasureTiming(std::string(4080, '1')).Usable);
    EXPECT_FALSE(MeasureTiming(std::string(4080, '0')).Usable);
}

TEST(MeasureTiming, ASpaceLongerThan300EndsTheAnalysis) {
    const std::string pulseWidth = Repeated(Runs({10, 10, 20, 10}), 8);
    const TimingAnalysis counted = MeasureTiming(Runs({10, 300}) + pulseWidth);
    EXPECT_TRUE(counted.Usable);
    EXPECT_EQ(counted.CodingFamily, 1);
    EXPECT_EQ(counted.SpaceHistogram[99], 1) << "runs of 100 to 300 are counted at 99";

    // The mark of 10 before the long space is already counted when the analysis stops, and nothing
    // after the space is read. That is why the totals are 1 and 0.
    const TimingAnalysis stopped = MeasureTiming(Runs({10, 301}) + pulseWidth);
    EXPECT_FALSE(stopped.Usable);
    EXPECT_EQ(Total(stopped.MarkHistogram), 1);
    EXPECT_EQ(Total(stopped.SpaceHistogram), 0) << "the long space is not recorded";
}

TEST(MeasureTiming, LooksAtTheFirst25PairsOnly) {
    const std::string late = Repeated(Runs({10, 10}), 25) + Repeated(Runs({10, 20}), 10);
    const TimingAnalysis t = MeasureTiming(late);
    // No final mark of zero is added here, because the limit ends the count before the samples run
    // out.
    EXPECT_EQ(Total(t.MarkHistogram), 25);
    EXPECT_EQ(Total(t.SpaceHistogram), 25);
    EXPECT_EQ(t.CodingFamily, 99) << "the doubled spaces come after the 25th pair";

    // Now the 25th pair is 10 and 20, and that single doubled space is enough for family 0.
    const std::string early = Repeated(Runs({10, 10}), 24) + Repeated(Runs({10, 20}), 10);
    EXPECT_EQ(MeasureTiming(early).CodingFamily, 0);
}

TEST(MeasureTiming, SamplesStartingWithASpaceCountAMarkOfZero) {
    // The first pair is a mark of no length and a space. The five pairs and the closing mark then
    // give the six marks of 10.
    const TimingAnalysis t =
        MeasureTiming(Runs({0, 10}) + Repeated(Runs({10, 10}), 5) + Runs({10}));
    EXPECT_EQ(t.MarkHistogram[0], 1);
    EXPECT_EQ(t.MarkHistogram[10], 6);
}

TEST(MeasureTiming, SamplesEndingInASpaceCountAFinalMarkOfZero) {
    const TimingAnalysis t = MeasureTiming(Repeated(Runs({10, 10}), 5));
    EXPECT_EQ(t.MarkHistogram[0], 1);
    EXPECT_EQ(t.SpaceHistogram[10], 5);
}

TEST(FindHistogramPeak, WindowAndFirstMaximum) {
    struct Case { const char* name; std::vector<std::pair<int, std::int16_t>> counts; int peak; };
    // Each k from 4 to 90 is judged by the counts at k - 1, k and k + 1, and only a strictly
    // greater sum replaces the best so far. With 5 at both 10 and 11, k = 9 sums to 5 and k = 10
    // to 10; k = 11 only equals that. A result of 0 means no peak.
    const Case cases[] = {
        {"empty", {}, 0},
        {"a single length: the first of three equal sums", {{10, 5}}, 9},
        {"two neighbours", {{10, 5}, {11, 5}}, 10},
        {"a strictly greater sum later wins", {{10, 3}, {40, 4}}, 39},
        {"an equal sum later loses", {{10, 4}, {40, 4}}, 9},
        {"index 2 is outside the window", {{2, 9}}, 0},
        {"index 3 counts for k = 4", {{3, 1}}, 4},
        {"index 91 counts for k = 90", {{91, 1}}, 90},
        {"index 92 is outside the window", {{92, 9}}, 0},
    };
    for (const Case& c : cases) {
        // The braces set all counts to zero, so only the lengths listed in the case contribute.
        RunHistogram h{};
        for (auto [index, count] : c.counts) h[static_cast<std::size_t>(index)] = count;
        EXPECT_EQ(FindHistogramPeak(h), c.peak) << c.name;
    }
}

}  // namespace
}  // namespace zent::engine
