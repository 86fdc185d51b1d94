/*
 * Tests the wrapper that hands calls to an infrared driver and remembers whether the port is open,
 * and the label that shows this state. A simulated driver stands behind the wrapper, so a test can
 * make an open fail and see what reached the driver.
 */
#include <gtest/gtest.h>

#include "zent/plugin/PortStatus.h"
#include "zent/plugin/PortWatch.h"
#include "zent/plugin/EventPanel.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::plugin {
namespace {

TEST(PortWatch, OpenAfterTheLastOpenThatSucceededClosedAfterAFailureOrAClose) {
    sim::SimKavrin driver;
    PortWatch watch(driver);
    EXPECT_FALSE(watch.PortOpen());
    EXPECT_EQ(watch.OpenCom(2), 1);
    EXPECT_TRUE(watch.PortOpen());
    // Makes one open of port 4 fail: the first OpenCom(4) is refused, which also ends the open
    // state left by port 2, and the second succeeds.
    driver.SetPortFailures(4, 1);
    EXPECT_NE(watch.OpenCom(4), 1);
    EXPECT_FALSE(watch.PortOpen());
    EXPECT_EQ(watch.OpenCom(4), 1);
    EXPECT_TRUE(watch.PortOpen());
    watch.JustOpenCom(9);  // a scan does not change the port in use
    EXPECT_TRUE(watch.PortOpen());
    watch.CloseCom();
    EXPECT_FALSE(watch.PortOpen());
    EXPECT_EQ(driver.PortInUse(), 0);
}

TEST(PortWatch, PassesCallsOnToTheDriver) {
    sim::SimKavrin driver;
    PortWatch watch(driver);
    watch.OpenCom(1);
    watch.IRSend(std::string(6, '\xF0'), 6, 500, 0);
    watch.SpeakBeep(2000, 50);
    ASSERT_EQ(driver.Transmissions().size(), 1u);
    EXPECT_EQ(driver.Transmissions()[0].SlotMicros, 500);
    EXPECT_EQ(driver.Beeps().size(), 1u);
}

class LabelOnly : public EventPanel {
public:
    explicit LabelOnly(ui::UiHost& host) : EventPanel(host, "Picture1") {}
    ui::Label& Status = AddValueLabel("CtlPortStatus");
};

TEST(PortStatus, AvailableOnGreenOrUnavailableOnRed) {
    ui::testing::ScriptedUi ui;
    auto panel = ui::Make<LabelOnly>(ui);
    ShowPortStatus(panel->Status, true);
    EXPECT_EQ(panel->Status.Caption(), "AVAILABLE");
    // These colours hold red in the lowest byte: 65280 is 255 * 256, full green, and 255 is full
    // red.
    EXPECT_EQ(panel->Status.BackColor(), 65280u);
    ShowPortStatus(panel->Status, false);
    EXPECT_EQ(panel->Status.Caption(), "UNAVAILABLE");
    EXPECT_EQ(panel->Status.BackColor(), 255u);
}

}  // namespace
}  // namespace zent::plugin
