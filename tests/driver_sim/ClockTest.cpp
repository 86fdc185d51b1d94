/*
 * Checks the simulator's clock in its two modes. The virtual clock starts at 0 and moves only when
 * a call asks it to, without real waiting; in real time, delays truly wait and the clock runs on
 * by itself.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "zent/sim/SimKavrin.h"

namespace zent::sim {
namespace {

TEST(VirtualClock, UDelayAndAdvanceMoveTimeAtOnce) {
    SimKavrin sim;
    EXPECT_EQ(sim.NowMicros(), 0);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(sim.uDelay(200000), 1);
    EXPECT_EQ(sim.uDelay(2'000'000'000), 1);
    sim.AdvanceMicros(5);
    EXPECT_EQ(sim.NowMicros(), 200000 + 2'000'000'000LL + 5);
    // Half an hour of virtual time passed; far less real time did.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::minutes(1));
}

TEST(VirtualClock, NegativeDelaysAreRefused) {
    SimKavrin sim;
    sim.AdvanceMicros(100);
    EXPECT_EQ(sim.uDelay(-1), 0);
    // A negative step is ignored, so the clock never runs backwards; a negative uDelay also
    // reports it by returning 0.
    sim.AdvanceMicros(-50);
    EXPECT_EQ(sim.NowMicros(), 100);
    EXPECT_EQ(sim.uDelay(0), 1);
    EXPECT_EQ(sim.NowMicros(), 100);
}

TEST(VirtualClock, HugeAdvancesSaturateInsteadOfOverflowing) {
    SimKavrin sim;
    sim.AdvanceMicros(INT64_MAX);
    // A plain sum of the two steps would overflow a signed 64-bit value. The clock has to stay
    // positive, and later calls must still end.
    sim.AdvanceMicros(INT64_MAX);
    const std::int64_t late = sim.NowMicros();
    EXPECT_GT(late, 0);
    EXPECT_EQ(sim.uDelay(INT32_MAX), 1);
    EXPECT_GE(sim.NowMicros(), late);
    std::string buffer(10, '\0');
    EXPECT_EQ(sim.IRRecord(buffer, 10, 10), 0);  // the wait for a mark still ends
    EXPECT_EQ(sim.IRSend("\x80", 1, 550, 0), 1);
}

TEST(RealTimeClock, UDelayReallyWaitsAndTheClockCarriesOn) {
    SimKavrin sim;
    sim.AdvanceMicros(1'000'000);
    sim.SetRealTime(true);
    const std::int64_t start = sim.NowMicros();
    // Switching modes does not reset the clock: real time continues from the virtual 1'000'000.
    EXPECT_GE(start, 1'000'000);
    const auto realStart = std::chrono::steady_clock::now();
    sim.uDelay(3000);
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, std::chrono::microseconds(3000));
    EXPECT_GE(sim.NowMicros() - start, 3000);
    sim.SetRealTime(false);
    const std::int64_t frozen = sim.NowMicros();
    // Back in virtual mode, two readings in a row are equal because nothing advanced the clock
    // between them.
    EXPECT_EQ(sim.NowMicros(), frozen);
}

}  // namespace
}  // namespace zent::sim
