// The status panel after start-up and after the host's calls: labels, port, interface,
// Zonbo, table columns, resize and the right-click menu.
#include <gtest/gtest.h>

#include "InputBench.h"
#include "zent/events/Recordset.h"

namespace zent::input {
namespace {

using testing::InputBench;
using testing::Mapping;
using testing::QuietKeys;
using testing::TestConfig;

// The five captions are compared as one value, so a test states the whole panel at once. All the
// fields are strings and the tests fill them by position, so their order has to match the return
// list in LabelsOf and every braced Labels below; a swap would still compile.
struct Labels {
    std::string comPort, portStatus, interfaceType, zonbo, monitor;
    bool operator==(const Labels&) const = default;
    // GoogleTest finds this friend by argument-dependent lookup when a comparison fails. Without
    // it the message would show the raw bytes of the struct instead of the captions.
    friend void PrintTo(const Labels& l, std::ostream* os) {
        *os << "{" << l.comPort << " | " << l.portStatus << " | " << l.interfaceType << " | "
            << l.zonbo << " | " << l.monitor << "}";
    }
};

// Reads the captions as they stand at the moment of the call. The result is a copy, so a test has
// to call again after each host call whose effect it wants to see.
Labels LabelsOf(Zent& control) {
    InputPanel& p = control.StatusPanel();
    return {p.CtlComPort.Caption(), p.CtlPortStatus.Caption(), p.InterfaceType.Caption(),
            p.ZonboAvailable.Caption(), p.RcvActivated.Caption()};
}

// Matches on the name alone, so calls with different arguments add up, and a name that was never
// logged gives 0.
std::size_t Count(const std::vector<sim::LineCall>& log, const std::string& name) {
    std::size_t n = 0;
    for (const sim::LineCall& call : log) n += call.Name == name ? 1 : 0;
    return n;
}

TEST(InputPanelTest, StartUpLabelsForTheInterfaceTypes) {
    struct Case {
        const char* itype;
        const char* label;
        std::int16_t receiverKind;
    };
    // Types 0 and 1 share one receiver kind and 8 and 9 the other; within each pair only the DTR
    // or TxD part of the label differs. Type 2 keeps the initial caption and is still treated as a
    // standard receiver.
    const Case cases[] = {
        {"0", "DCDStandard / DTR", engine::kStandardReceiver},
        {"1", "DCDStandard / TxD", engine::kStandardReceiver},
        {"8", "IRMouse / DTR", engine::kIRMouseReceiver},
        {"9", "IRMouse / TxD", engine::kIRMouseReceiver},
        {"2", "InterfaceType", engine::kStandardReceiver},  // no such line: the label stays
    };
    for (const Case& c : cases) {
        // Each case needs its own bench, with the file written before Create, because the labels
        // are settled during start-up.
        InputBench b;
        fixture::GeneralKeys keys = QuietKeys();
        keys.itype = c.itype;
        b.WriteConfig(TestConfig(keys));
        Zent& control = b.Create();
        EXPECT_EQ(control.StatusPanel().InterfaceType.Caption(), c.label) << c.itype;
        EXPECT_EQ(control.Engine().ReceiverKind, c.receiverKind) << c.itype;
        EXPECT_EQ(control.StatusPanel().CtlComPort.Caption(), "COM 3");
    }
}

TEST(InputPanelTest, ZonboLabelAndDriverMode) {
    for (const char* zonbo : {"0", "1"}) {
        InputBench b;
        fixture::GeneralKeys keys = QuietKeys();
        keys.zonbo = zonbo;
        b.WriteConfig(TestConfig(keys));
        Zent& control = b.Create();
        const bool on = std::string(zonbo) == "1";
        EXPECT_EQ(control.StatusPanel().ZonboAvailable.Caption(), on ? "YES" : "NO");
        // The count matters beside the mode check: with the key at 0 the driver is in infrared
        // mode without any SetMode call, so the final mode alone would not show an unneeded call.
        EXPECT_EQ(Count(b.Sim.LineLog(), "SetMode"), on ? 1u : 0u);
        EXPECT_EQ(b.Sim.Mode(), on ? driver::kModeZonbo : driver::kModeInfrared);
    }
}

TEST(InputPanelTest, AFileWithoutZonboLeavesThePortClosed) {
    InputBench b;
    fixture::GeneralKeys keys = QuietKeys();
    // The key is absent here, which differs from the value 0: with 0 the port is opened and the
    // label reads NO, without the key start-up stops before any label but the columns is filled.
    keys.zonbo = std::nullopt;
    b.WriteConfig(TestConfig(keys));
    Zent& control = b.Create();
    EXPECT_EQ(LabelsOf(control),
              (Labels{"CtlComPort", "CtlPortStatus", "InterfaceType", "ZonboAvailable", "NO"}));
    // No attempt at all is made, as opposed to attempts that failed, which the port tries below
    // would show as logged OpenCom calls.
    EXPECT_EQ(Count(b.Sim.LineLog(), "OpenCom"), 0u);
    EXPECT_EQ(b.Sim.PortInUse(), 0);
    EXPECT_EQ(control.StatusPanel().ListView1.ColumnCount(), 6) << "the columns still come";
}

TEST(InputPanelTest, AMissingFileLeavesTheInitialTexts) {
    InputBench b;
    Zent& control = b.Create();
    EXPECT_EQ(LabelsOf(control),
              (Labels{"CtlComPort", "CtlPortStatus", "InterfaceType", "ZonboAvailable", "NO"}));
}

TEST(InputPanelTest, PortTries) {
    struct Case {
        std::int32_t failures;
        std::size_t opens;
        const char* status;
        ui::Color colour;
    };
    // Five tries are the limit. With 4 failures the fifth try succeeds; with 5 the last one fails
    // too and no sixth follows, so both rows count 5 opens but end in different labels.
    const Case cases[] = {
        {0, 1, "AVAILABLE", ui::kGreen},
        {4, 5, "AVAILABLE", ui::kGreen},
        {5, 5, "UNAVAILABLE", ui::kRed},
    };
    for (const Case& c : cases) {
        InputBench b;
        b.WriteConfig(TestConfig(QuietKeys()));
        // Has to come before Create, which is where the port is opened. The 3 is the port number
        // from the test configuration, the one shown as COM 3.
        b.Sim.SetPortFailures(3, c.failures);
        Zent& control = b.Create();
        const std::vector<sim::LineCall> log = b.Sim.LineLog();
        EXPECT_EQ(Count(log, "OpenCom"), c.opens) << c.failures;
        // The simulated clock moves only through the pauses here: 4 failures give 800000
        // microseconds and 5 give 1000000, so the pause follows the last failed try as well.
        EXPECT_EQ(b.Sim.NowMicros(), static_cast<std::int64_t>(c.failures) * 200000)
            << "0.2 s after each failed try";
        // Whatever the outcome, the receiver's lines come last.
        ASSERT_GE(log.size(), 2u);
        // The size check above ends the test on a short log; otherwise size() - 2 would wrap round
        // as an unsigned value and index far outside the vector.
        EXPECT_EQ(log[log.size() - 2], (sim::LineCall{"RTS", -1}));
        EXPECT_EQ(log.back(), (sim::LineCall{"TXD", 0}));
        // Held by reference, so the checks after InputStartMonitoring read the live label and not
        // a copy from start-up.
        ui::Label& status = control.StatusPanel().CtlPortStatus;
        EXPECT_EQ(status.Caption(), c.status) << c.failures;
        EXPECT_EQ(status.BackColor(), c.colour) << c.failures;
        // A refresh tells the same truth.
        control.InputStartMonitoring();
        EXPECT_EQ(status.Caption(), c.status) << c.failures;
        EXPECT_EQ(status.BackColor(), c.colour) << c.failures;
    }
}

TEST(InputPanelTest, TheMonitorLabelFollowsTheHost) {
    InputBench b;
    b.WriteConfig(TestConfig(QuietKeys()));
    Zent& control = b.Create();
    EXPECT_EQ(LabelsOf(control), (Labels{"COM 3", "AVAILABLE", "DCDStandard / DTR", "NO", "NO"}));
    control.InputStartMonitoring();
    EXPECT_EQ(control.StatusPanel().RcvActivated.Caption(), "YES");
    control.InputStopMonitoring();
    EXPECT_EQ(control.StatusPanel().RcvActivated.Caption(), "NO");
    // After the port is released, the label no longer calls it available.
    control.InputTerminate();
    control.InputStartMonitoring();
    EXPECT_EQ(control.StatusPanel().CtlPortStatus.Caption(), "UNAVAILABLE");
    // Monitoring a port that is not open hears nothing: the label does not say YES beside it.
    EXPECT_EQ(control.StatusPanel().RcvActivated.Caption(), "WAITING FOR PORT");
}

TEST(InputPanelTest, ColumnsAndResize) {
    InputBench b;
    b.WriteConfig(TestConfig(QuietKeys()));
    Zent& control = b.Create();
    ui::ListView& table = control.StatusPanel().ListView1;
    const std::vector<ui::ColumnHeader> expected = {
        {"Event Name", 2000}, {"Event Description", 2500}, {"Infrared Command", 2500},
        {"Activated", 1000},  {"Zone", 600},               {"EventID", 1000}};
    ASSERT_EQ(table.ColumnCount(), 6);
    // Column counts from 1 and the vector from 0. The count is asserted first so that the loop
    // never asks for a column that is not there.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(table.Column(i), expected[i - 1]);
    control.StatusPanel().Resize(5000, 4000);
    // The table leaves a margin inside the panel: 5000 - 300 = 4700 across and 4000 - 1900 = 2100
    // down, while the frame takes the full width.
    EXPECT_EQ(table.Width(), 4700);
    EXPECT_EQ(table.Height(), 2100);
    EXPECT_EQ(control.StatusPanel().Frame.Width(), 5000);
}

TEST(InputPanelTest, TheRightClickMenu) {
    InputBench b;
    b.WriteConfig(TestConfig(QuietKeys()));
    Zent& control = b.Create();
    ui::Menu& menu = control.StatusPanel().RightClickMenu;
    EXPECT_FALSE(menu.Visible());
    std::vector<std::string> captions;
    for (const auto& item : menu.Items()) captions.push_back(item->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"Enable", "Disable", "-", "Help"}));
    control.StatusPanel().ListView1.UserMouseDown(ui::MouseButton::Left, 0, 100, 100);
    EXPECT_TRUE(b.Ui.Popups().empty());
    // The choice is set up before the click because the popup is answered while UserMouseDown
    // runs; the message box is expected as soon as that call returns.
    b.Ui.ChoosePopupEntry("HelpMenu");
    control.StatusPanel().ListView1.UserMouseDown(ui::MouseButton::Right, 0, 100, 100);
    ASSERT_EQ(b.Ui.Popups().size(), 1u);
    ASSERT_EQ(b.Ui.MessageBoxes().size(), 1u);
    // Only the first 25 characters, exactly the length of the expected text, are compared; the
    // rest of the prompt is left open.
    EXPECT_EQ(b.Ui.MessageBoxes()[0].prompt.substr(0, 25), "Zent Input Plugin v1.3.34");
}

TEST(InputPanelTest, DisableARowOfZoneThree) {
    InputBench b;
    b.WriteConfig(TestConfig(QuietKeys()));
    b.StoreEvent(Mapping("1", "NEC&Power"));
    b.StoreEvent(Mapping("2", "SONY&Power", true, 3));
    Zent& control = b.Start();
    ui::ListView& table = control.StatusPanel().ListView1;
    table.UserSelectItem(2);
    control.StatusPanel().DisableMenu.UserClick();
    // The item's own text is the first column, so sub-item 3 is the fourth column, Activated.
    EXPECT_EQ(table.Item(2).SubItem(3), "False");

    // A separate Data object reads the row back from the database file, which proves that the
    // change was stored and not only shown in the table.
    events::Data data(b.Folder.Path(), events::kInputDatabaseFile);
    events::Recordset rs;
    ASSERT_EQ(data.ExecuteSQL("select * from colclsZentEvents where EventID = '2'", rs), 1);
    const events::clsZentEvent stored = events::ReadEventRow(rs);
    // The whole row is compared: the activation flag alone has changed, and zone 3 and the texts
    // have survived the update.
    EXPECT_EQ(stored, (events::clsZentEvent{"2", "Event 2", "Mapped to SONY&Power", "SONY&Power",
                                            false, 3}));
    // The monitor sees the change at once.
    b.Press("SONY", "101010010000");
    b.TickThroughSignal();
    EXPECT_TRUE(b.Host.Events.empty());
    // The row is still selected from before, so Enable acts on the same event without a new
    // selection.
    control.StatusPanel().EnableMenu.UserClick();
    EXPECT_EQ(table.Item(2).SubItem(3), "True");
    // Removes what is left of the first press, so the event awaited below can only come from the
    // second one.
    b.Sim.ClearAir();
    b.Press("SONY", "101010010000");
    EXPECT_TRUE(b.TickUntilRaised());
}

}  // namespace
}  // namespace zent::input
