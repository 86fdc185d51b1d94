/*
 * Feeds hand-written frames straight to DecodeFrame, and bit counts to MonitorBitCountAccepted,
 * with no engine or capture in between. A frame is a string with one character per unit, "1" for
 * mark and "0" for space, and the family number picks how its runs become bits. The two steps are
 * separate: a code that decodes can still have a length that is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "zent/engine/DecodeSteps.h"

namespace zent::engine {
namespace {

// Biphase is read in pairs of halves: "1011001" with its lost space half put in front is 01 01 10
// 01, which gives 1101.
TEST(DecodeFrame, EachFamilyReadsItsOwnRuns) {
    struct Case { const char* name; std::string frame; std::int16_t family; std::string code; };
    const Case cases[] = {
        {"distance: one space unit is 0, more is 1", "1010001", 0, "01"},
        {"distance: a two-unit space is 1", "1001000101", 0, "110"},
        {"distance: the trailing mark is skipped", "0101", 0, "00"},
        {"unknown families decode as distance", "1010001", 99, "01"},
        {"family 3 decodes as distance", "1001", 3, "1"},
        {"width: one mark unit is 0, more is 1", "0101101", 1, "010"},
        {"width: a three-unit mark is 1", "011100101", 1, "100"},
        {"biphase: the space half lost in the gap is put back", "1011001", 2, "1101"},
        {"biphase: an odd frame gets its last space half", "101011", 2, "1100"},
        {"biphase: the toggle (third bit) is always cleared", "1010101", 2, "1101"},
        {"biphase: a short code keeps its bits", "1", 2, "1"},
        {"biphase: two space halves are a violation", "1001", 2, ""},
        {"biphase: two mark halves are a violation", "111", 2, ""},
        {"empty frame", "", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeFrame(c.frame, c.family), c.code) << c.name;
}

TEST(DecodeFrame, SymbolsThatNoFrameHoldsAreSteppedOver) {
    struct Case { std::int16_t family; std::string code; };
    // Besides the other symbols, one space unit and one mark unit remain, short runs that distance
    // and width both read as 0.
    const Case cases[] = {{0, "0"}, {1, "0"}, {2, ""}, {99, "0"}};
    for (const Case& c : cases) EXPECT_EQ(DecodeFrame("GgxG01g", c.family), c.code) << c.family;
}

// Distance has a minimum of 13 bits, while width takes exact lengths (12, 15, 20). Families 3 and
// 99 are refused here even though DecodeFrame reads them as distance.
TEST(MonitorBitCountAccepted, PerFamily) {
    struct Case { std::size_t bits; std::int16_t family; bool accepted; };
    const Case cases[] = {
        {13, 0, true}, {12, 0, false}, {32, 0, true}, {40, 0, true},
        {12, 1, true}, {11, 1, false}, {13, 1, false}, {15, 1, true}, {16, 1, false},
        {19, 1, false}, {20, 1, true}, {21, 1, false},
        {14, 2, true}, {13, 2, false}, {15, 2, false},
        {14, 99, false}, {13, 3, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonitorBitCountAccepted(c.bits, c.family), c.accepted)
            << c.bits << " bits, family " << c.family;
    }
}

}  // namespace
}  // namespace zent::engine
