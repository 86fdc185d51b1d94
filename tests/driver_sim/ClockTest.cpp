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
    sim.AdvanceMicros(-50);
    EXPECT_EQ(sim.NowMicros(), 100);
    EXPECT_EQ(sim.uDelay(0), 1);
    EXPECT_EQ(sim.NowMicros(), 100);
}

TEST(RealTimeClock, UDelayReallyWaitsAndTheClockCarriesOn) {
    SimKavrin sim;
    sim.AdvanceMicros(1'000'000);
    sim.SetRealTime(true);
    const std::int64_t start = sim.NowMicros();
    EXPECT_GE(start, 1'000'000);
    const auto realStart = std::chrono::steady_clock::now();
    sim.uDelay(3000);
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, std::chrono::microseconds(3000));
    EXPECT_GE(sim.NowMicros() - start, 3000);
    sim.SetRealTime(false);
    const std::int64_t frozen = sim.NowMicros();
    EXPECT_EQ(sim.NowMicros(), frozen);
}

}  // namespace
}  // namespace zent::sim
