/*
 * Checks the opening of the serial port with retries and the idle state of its lines, using the
 * simulated driver's call log and clock. Each case gets its own driver, so counts and times start
 * afresh.
 */
#include <gtest/gtest.h>

#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine {
namespace {

int OpenCalls(const sim::SimKavrin& driver) {
    int n = 0;
    for (const sim::LineCall& call : driver.LineLog()) n += call.Name == "OpenCom";
    return n;
}

TEST(OpenComWithRetries, TriesUpToTheCountWaitingAfterEveryFailure) {
    // The last try is followed by a wait too: 3 failures in 3 tries make three waits and no open
    // port, while 2 failures make two waits and the third call opens it.
    const struct {
        int Failures;
        std::int16_t Tries;
        bool Opened;
        int Calls;
    } cases[] = {{0, 3, true, 1}, {2, 3, true, 3}, {3, 3, false, 3}, {4, 5, true, 5}, {5, 5, false, 5}};
    for (const auto& c : cases) {
        sim::SimKavrin driver;
        ZentMod mod("/nonexistent", driver);
        mod.Settings.ComPort = 3;
        driver.SetPortFailures(3, c.Failures);
        const auto before = driver.NowMicros();
        EXPECT_EQ(mod.OpenComWithRetries(c.Tries), c.Opened) << c.Failures;
        EXPECT_EQ(OpenCalls(driver), c.Calls) << c.Failures;
        EXPECT_EQ(driver.NowMicros() - before,
                  std::int64_t{ZentMod::kPortRetryWaitMicros} * std::min<int>(c.Failures, c.Tries))
            << c.Failures;
        EXPECT_EQ(driver.PortInUse(), c.Opened ? 3 : 0) << c.Failures;
    }
}

TEST(OpenComWithRetries, MissingPortNeverOpens) {
    sim::SimKavrin driver;
    ZentMod mod("/nonexistent", driver);
    mod.Settings.ComPort = 7;
    driver.SetPortPresent(7, false);
    EXPECT_FALSE(mod.OpenComWithRetries(3));
    // An absent port does not cut the retries short.
    EXPECT_EQ(OpenCalls(driver), 3);
}

TEST(SetIdleLines, RtsOnTxdOff) {
    sim::SimKavrin driver;
    ZentMod mod("/nonexistent", driver);
    mod.SetIdleLines();
    // The whole log is compared, so an extra call or the other order would fail.
    EXPECT_EQ(driver.LineLog(), (std::vector<sim::LineCall>{{"RTS", -1}, {"TXD", 0}}));
}

}  // namespace
}  // namespace zent::engine
