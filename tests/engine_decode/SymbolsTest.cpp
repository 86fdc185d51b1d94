/*
 * Covers the step from samples to symbols. QuantiseRun measures a run in units, and the two
 * builders write the result as repeated 1s for marks and 0s for spaces, with a run too long for
 * three units acting as a separator. BuildMonitorFrame returns one frame without its separators,
 * or no value when none is complete. BuildRecordingSymbols keeps everything from the first
 * separator on and can also list the run lengths.
 */
#include <gtest/gtest.h>

#include <string>

#include "DecodeFixtures.h"
#include "zent/engine/DecodeSteps.h"

namespace zent::engine {
namespace {

using testing::Runs;

TEST(QuantiseRun, AbsoluteMargins) {
    struct Case { std::int16_t unit, length, quantised; };
    // A run is 1 up to the unit + 4, 2 up to twice the unit + 5, 3 up to three times the unit + 8,
    // and 9 beyond that. For unit 10 the limits are 14, 25 and 38.
    const Case cases[] = {
        {10, 0, 1}, {10, 14, 1}, {10, 15, 2}, {10, 25, 2}, {10, 26, 3}, {10, 38, 3}, {10, 39, 9},
        // the margins do not scale with the unit: a 4-sample unit still takes 5 extra samples
        {4, 8, 1}, {4, 9, 2}, {4, 13, 2}, {4, 14, 3}, {4, 20, 3}, {4, 21, 9},
        {40, 44, 1}, {40, 85, 2}, {40, 128, 3}, {40, 129, 9},
        {10, 32767, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuantiseRun(c.length, c.unit), c.quantised) << c.length << " at unit " << c.unit;
    }
}

struct FrameCase {
    const char* name;
    std::string samples;
    std::optional<std::string> frame;
};

TEST(BuildMonitorFrame, TheFirstCompleteFrameAfterASeparator) {
    // In the first row the runs before the 100-sample gap are dropped. Then 10, 10, 10, 30, 10
    // read as 1, 0, 1, 000, 1, and the closing space of 100 ends the frame without being part of
    // it.
    const FrameCase cases[] = {
        {"the partial frame before the first gap is dropped",
         Runs({10, 10, 10, 100, 10, 10, 10, 30, 10, 100}), "1010001"},
        {"a leader and its gap are skipped together",
         Runs({160, 80, 10, 20, 10, 10, 10, 200}), "100101"},
        {"a short final space still closes the frame",
         Runs({100, 10, 10, 10, 10, 12}), "0101"},
        {"samples that start with a space count a one-unit mark",
         Runs({0, 100, 10, 10, 10, 100}), "101"},
        {"ending inside a mark discards the capture",
         Runs({100, 10, 10, 10, 10, 100, 10}), std::nullopt},
        {"a long final mark too", Runs({10, 100, 10, 10, 300}), std::nullopt},
        {"no separator but the final one", Runs({10, 10, 10, 20}), std::nullopt},
        {"nothing but separators", Runs({100, 100}), std::nullopt},
        {"nothing at all", "", std::nullopt},
    };
    for (const FrameCase& c : cases) {
        EXPECT_EQ(BuildMonitorFrame(c.samples, 10), c.frame) << c.name;
    }
}

TEST(BuildMonitorFrame, EndingInASpaceAlwaysEndsWithASeparator) {
    // The same frame, closed by final spaces of every length.
    for (int finalSpace : {1, 5, 10, 20, 99, 101, 500}) {
        // By its length alone a final space of 10 would be a plain 0 and leave the frame open. The
        // expected text is the same for all lengths, so the final space adds no 0 either.
        EXPECT_EQ(BuildMonitorFrame(Runs({100, 10, 10, 20, 10, finalSpace}), 10), "01001")
            << finalSpace;
    }
}

struct RecordingCase {
    const char* name;
    std::string samples;
    std::int16_t family;
    std::string symbols;
};

TEST(BuildRecordingSymbols, FromTheFirstSeparatorOn) {
    // G stands for a long mark and g for a long space. The final space has a limit of its own: 100
    // samples are far past the 38 that QuantiseRun allows at unit 10, yet they add nothing. The
    // separator put in front of biphase symbols keeps their first halves from being removed with
    // the text before the first separator.
    const RecordingCase cases[] = {
        {"a final space over 100 samples closes with a separator",
         Runs({160, 80, 10, 10, 10, 30, 10, 101}), 0, "Gg1010001g"},
        {"a final space of 100 does not", Runs({160, 80, 10, 10, 10, 30, 10, 100}), 0,
         "Gg1010001"},
        {"ending inside a mark simply ends", Runs({160, 80, 10, 10, 30}), 0, "Gg10111"},
        {"what comes before the first separator is removed",
         Runs({10, 10, 20, 200, 10, 10, 10, 120}), 0, "g101g"},
        {"biphase recordings get a separator in front", Runs({10, 10, 20, 20, 10, 200}), 2,
         "g1011001g"},
        {"no separator at all leaves nothing", Runs({10, 10, 10, 10}), 0, ""},
    };
    for (const RecordingCase& c : cases) {
        EXPECT_EQ(BuildRecordingSymbols(c.samples, 10, c.family), c.symbols) << c.name;
    }
}

TEST(BuildRecordingSymbols, ListsTheLengthOfEveryQuantisedRun) {
    // Filled through the optional last argument, which the calls above leave out. The lengths are
    // raw samples, not units, and a leading mark of 0 is listed too.
    RunLengths runs;
    BuildRecordingSymbols(Runs({0, 12, 9, 31, 160, 250}), 10, 0, &runs);
    EXPECT_EQ(runs.Marks, (std::vector<std::int16_t>{0, 9, 160}));
    EXPECT_EQ(runs.Spaces, (std::vector<std::int16_t>{12, 31})) << "the final space is not listed";
}

}  // namespace
}  // namespace zent::engine
