/*
 * Checks that IsNecRepeatCode recognises a repeat by its run lengths alone, measured in a unit the
 * caller passes in.
 */
#include <gtest/gtest.h>

#include "DecodeFixtures.h"
#include "zent/engine/DecodeSteps.h"

namespace zent::engine {
namespace {

using testing::Runs;

TEST(IsNecRepeatCode, ItsShapeInTheFramesUnit) {
    struct Case {
        const char* name;
        std::string samples;
        std::int16_t unit;
        bool repeat;
    };
    // Runs takes marks and spaces in turn, so a leading 0 makes the samples start with a space. At
    // unit 10 the ideal shape is 160, 40, 10: a lead-in of 121 still passes, 110 does not. Quiet
    // must follow the end mark, and a unit of 0 gives false.
    const Case cases[] = {
        {"16, 4 and 1 units with quiet after", Runs({160, 40, 10, 150}), 10, true},
        {"with the quiet before it too", Runs({0, 145, 160, 40, 10, 150}), 10, true},
        {"a quarter off either way", Runs({0, 145, 121, 31, 14, 150}), 10, true},
        {"at ProcDelay 0's unit", Runs({0, 200, 225, 56, 14, 200}), 13, true},
        {"a lead-in mark too short", Runs({110, 40, 10, 150}), 10, false},
        {"a lead-in space of a frame (8 units)", Runs({160, 80, 10, 150}), 10, false},
        {"an end mark of two units", Runs({160, 40, 20, 150}), 10, false},
        {"bits after it", Runs({160, 40, 10, 10, 10, 150}), 10, false},
        {"ending inside its end mark", Runs({160, 40, 10}), 10, false},
        {"no unit measured yet", Runs({160, 40, 10, 150}), 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsNecRepeatCode(c.samples, c.unit), c.repeat) << c.name;
}

}  // namespace
}  // namespace zent::engine
