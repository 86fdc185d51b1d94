/*
 * Drives a SimKavrin through its port and modem line calls and checks the return values, the port
 * in use and the call log. The port tests set whether a port is there and how many opens fail,
 * then open, scan and close it. The line tests read the same calls back in two ways, as the levels
 * the last calls left and as a log in call order. Each test builds its own simulator, so no state
 * passes between them.
 */
#include <gtest/gtest.h>

#include "zent/sim/SimKavrin.h"

namespace zent::sim {
namespace {

struct PortCase {
    const char* Name;
    std::int32_t Port;
    bool Present;
    // Each failed OpenCom uses up one of these: with 2, the third open succeeds.
    std::int32_t Failures;
    std::vector<std::int32_t> OpenResults;  // results of successive OpenCom calls
    // Asked for after the opens. With 5 failures and three opens two are still left, yet the scan
    // gives 1, so it goes by presence and not by the failures.
    std::int32_t JustOpen;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.Name; }

class PortStates : public testing::TestWithParam<PortCase> {};

TEST_P(PortStates, OpenComFollowsThePortState) {
    const PortCase& c = GetParam();
    SimKavrin sim;
    sim.SetPortPresent(c.Port, c.Present);
    sim.SetPortFailures(c.Port, c.Failures);
    for (std::size_t i = 0; i < c.OpenResults.size(); ++i) {
        EXPECT_EQ(sim.OpenCom(c.Port), c.OpenResults[i]) << "open number " << i + 1;
    }
    EXPECT_EQ(sim.JustOpenCom(c.Port), c.JustOpen);
    // In the table a success comes only as the last open, so the last result tells whether the
    // port is held; PortInUse gives 0 for none.
    const bool opened = !c.OpenResults.empty() && c.OpenResults.back() == 1;
    EXPECT_EQ(sim.PortInUse(), opened ? c.Port : 0);
}

// Ports 0, 31 and -1 are marked present and still refused: the range 1 to 30 counts apart from
// presence.
INSTANTIATE_TEST_SUITE_P(
    Table, PortStates,
    testing::Values(PortCase{"present", 1, true, 0, {1}, 1},
                    PortCase{"last_port", 30, true, 0, {1}, 1},
                    PortCase{"missing", 4, false, 0, {0, 0, 0}, 0},
                    PortCase{"fails_twice", 2, true, 2, {0, 0, 1}, 1},
                    PortCase{"fails_more_than_tries", 3, true, 5, {0, 0, 0}, 1},
                    PortCase{"below_range", 0, true, 0, {0}, 0},
                    PortCase{"above_range", 31, true, 0, {0}, 0},
                    PortCase{"negative", -1, true, 0, {0}, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Ports, LastSuccessfulOpenIsInUseAndCloseReleasesIt) {
    SimKavrin sim;
    sim.SetPortPresent(7, false);
    // Ports 2, 5 and 9 are not set up here, so a port is present unless a test removes it. Opening
    // 5 replaces 2 without a close in between.
    EXPECT_EQ(sim.OpenCom(2), 1);
    EXPECT_EQ(sim.OpenCom(5), 1);
    EXPECT_EQ(sim.OpenCom(7), 0);  // a failed open leaves the port in use as it was
    EXPECT_EQ(sim.PortInUse(), 5);
    EXPECT_EQ(sim.JustOpenCom(9), 1);
    EXPECT_EQ(sim.PortInUse(), 5);  // a scan does not take a port
    EXPECT_EQ(sim.CloseCom(), 1);
    EXPECT_EQ(sim.PortInUse(), 0);
    EXPECT_EQ(sim.CloseCom(), 0);
}

TEST(Ports, PortComesBackWhenMadePresentAgain) {
    SimKavrin sim;
    sim.SetPortPresent(3, false);
    EXPECT_EQ(sim.OpenCom(3), 0);
    sim.SetPortPresent(3, true);
    EXPECT_EQ(sim.OpenCom(3), 1);
}

TEST(Lines, EveryCallIsLoggedInOrderWithItsArgument) {
    SimKavrin sim;
    sim.OpenCom(1);
    sim.SetMode(2);
    sim.RTS(driver::kOn);
    sim.TXD(driver::kOff);
    sim.DTR(driver::kOn);
    const std::int32_t dcd = sim.DCD();
    sim.JustOpenCom(4);
    sim.SetMode(1);
    sim.CloseCom();
    // kOn is logged as -1 and kOff as 0. DCD takes no argument, so its entry holds the result it
    // returned.
    const std::vector<LineCall> expected{{"OpenCom", 1}, {"SetMode", 2},     {"RTS", -1},
                                         {"TXD", 0},     {"DTR", -1},        {"DCD", dcd},
                                         {"JustOpenCom", 4}, {"SetMode", 1}, {"CloseCom", 0}};
    EXPECT_EQ(sim.LineLog(), expected);
    EXPECT_EQ(dcd, 1);  // standard receiver, nothing in the air
    sim.ClearLineLog();
    EXPECT_TRUE(sim.LineLog().empty());
}

TEST(Lines, LogKeepsTheLatestCallsOnly) {
    SimKavrin sim;
    sim.RTS(driver::kOn);
    // With the RTS call this makes one entry more than the log holds.
    for (std::size_t i = 0; i < kLineLogCapacity; ++i) sim.DCD();
    const std::vector<LineCall> log = sim.LineLog();
    ASSERT_EQ(log.size(), kLineLogCapacity);
    EXPECT_EQ(log.front(), (LineCall{"DCD", 1}));  // the RTS call was the oldest
}

TEST(Lines, LevelsFollowTheLastCall) {
    SimKavrin sim;
    EXPECT_EQ(sim.Lines(), (ModemLines{false, false, false}));
    sim.RTS(driver::kOn);
    sim.DTR(driver::kOn);
    sim.TXD(driver::kOn);
    sim.DTR(driver::kOff);
    // The last field is DTR, the one line switched off again.
    EXPECT_EQ(sim.Lines(), (ModemLines{true, true, false}));
}

TEST(Lines, SetModeAcceptsOnlyInfraredAndZonbo) {
    SimKavrin sim;
    EXPECT_EQ(sim.Mode(), driver::kModeInfrared);
    EXPECT_EQ(sim.SetMode(2), 1);
    for (std::int32_t bad : {0, 3, -1}) {
        EXPECT_EQ(sim.SetMode(bad), 0);
        EXPECT_EQ(sim.Mode(), driver::kModeZonbo);
    }
    EXPECT_EQ(sim.LineLog().back(), (LineCall{"SetMode", -1}));  // refused calls are logged too
}

}  // namespace
}  // namespace zent::sim
