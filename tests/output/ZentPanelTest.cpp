// The output status panel: what its start-up shows for each configuration, the port tries,
// the truthful refresh, the table's columns, resize and the right-click menu.
#include <gtest/gtest.h>

#include "OutputFixture.h"
#include "zent/plugin/AboutSettings.h"

namespace zent::output::testing {
namespace {

using fixture::Config;

// Checks the panel's labels, table and right-click menu against the configuration and the
// simulated port. Start writes the configuration and rebuilds the control, which tries the port
// and fills the labels; OutputCallMenuItem(1) later refreshes them without a dialog. A label that
// start-up does not reach keeps its own name as caption, and the tests use that as the sign of a
// skipped step. Popup choices are scripted before the right click that opens the menu.
TEST_F(OutputControl, StartUpShowsThePortItOpenedAndTheSettings) {
    Start(Config({.comPort = "3", .itype = "0", .beepOn = "1", .zonbo = "0"}));
    EXPECT_EQ(Panel().CtlComPort.Caption(), "COM 3");
    EXPECT_EQ(Panel().CtlPortStatus.Caption(), "AVAILABLE");
    EXPECT_EQ(Panel().CtlPortStatus.BackColor(), ui::kGreen);
    EXPECT_EQ(Panel().CtlInterface.Caption(), "DTR Based");
    EXPECT_EQ(Panel().ZonboAvailable.Caption(), "NO");
    EXPECT_EQ(Panel().ActiveBeep.Caption(), "YES");
    EXPECT_EQ(driver.PortInUse(), 3);
    EXPECT_EQ(Panel().Label3.Caption(), "COM Port:");
    EXPECT_EQ(Panel().Label2.Caption(), "Port Status:");
    EXPECT_EQ(Panel().Label4.Caption(), "Output Interface:");
    EXPECT_EQ(Panel().Label1.Caption(), "Zonbo available:");
    EXPECT_EQ(Panel().Label5.Caption(), "Beep:");
    EXPECT_EQ(Panel().Frame2.Caption(), "Infrared Interface Parameters ");
}

// One configuration with the captions expected from it. An expected caption equal to the label's
// own name means that start-up left the label alone. BeepOn is the engine's setting, held apart
// from the Beep caption because the two can differ: with the value 2 the label is untouched while
// the setting stays true.
struct LabelCase {
    const char* What;
    fixture::GeneralKeys Keys;
    const char* Interface;
    const char* Zonbo;
    const char* Beep;
    bool BeepOn;
};

class PanelLabels : public OutputControl, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PanelLabels, ShowWhatTheFileSays) {
    Start(Config(GetParam().Keys));
    EXPECT_EQ(Panel().CtlInterface.Caption(), GetParam().Interface);
    EXPECT_EQ(Panel().ZonboAvailable.Caption(), GetParam().Zonbo);
    EXPECT_EQ(Panel().ActiveBeep.Caption(), GetParam().Beep);
    EXPECT_EQ(control->Engine().Settings.BeepOn, GetParam().BeepOn);
}

// Interface 8 gives the same caption as 0 in the start-up test, 9 gives TxD and 2 matches neither.
// Without the Zonbo key the beep label is already set while the interface and Zonbo labels keep
// their names, so the order in which start-up fills them matters.
INSTANTIATE_TEST_SUITE_P(
    Configurations, PanelLabels,
    ::testing::Values(
        LabelCase{"TxdWithReceiverFlag", {.itype = "9"}, "TxD Based", "NO", "YES", true},
        LabelCase{"DtrWithReceiverFlag", {.itype = "8"}, "DTR Based", "NO", "YES", true},
        LabelCase{"OtherTransmitterKeepsTheLabel", {.itype = "2"}, "CtlInterface", "NO", "YES", true},
        LabelCase{"BeepOff", {.beepOn = "0"}, "DTR Based", "NO", "NO", false},
        LabelCase{"BeepTwoKeepsSettingAndLabel", {.beepOn = "2"}, "DTR Based", "NO", "ActiveBeep", true},
        LabelCase{"ZonboOn", {.zonbo = "1"}, "DTR Based", "YES", "YES", true},
        LabelCase{"NoZonboKeyStopsBeforeTheLastLabels", {.zonbo = std::nullopt}, "CtlInterface",
                  "ZonboAvailable", "YES", true}),
    [](const auto& info) { return std::string(info.param.What); });

TEST_F(OutputControl, ZonboAtStartUpPutsTheDriverIntoZoneModeAndClearsTheTxdOption) {
    Start(Config({.itype = "0", .zonbo = "1"}));
    // The log is taken once, so that the begin and end iterators below belong to the same
    // container.
    const auto log = driver.LineLog();
    EXPECT_NE(std::find(log.begin(), log.end(), sim::LineCall{"SetMode", 2}), log.end());
    EXPECT_EQ(Panel().CtlInterface.Caption(), "DTR Based");
    EXPECT_TRUE(ui.ModalShows().empty());  // the dialog loaded hidden
    ui.OnModal("frmConfigure", [](ui::Form& form) {
        // Index 1 is the TxD choice and index 0 the DTR one. With Zonbo on, TxD is both cleared
        // and disabled, so it cannot be picked in the dialog.
        auto& txd = form.Get<ui::OptionButton>("IntType", 1);
        EXPECT_FALSE(txd.Enabled());
        EXPECT_FALSE(txd.Value());
        EXPECT_TRUE(form.Get<ui::OptionButton>("IntType", 0).Value());
        form.Get<ui::CommandButton>("OKButton").UserClick();
    });
    EXPECT_EQ(Plugin().OutputConfigure(), 1);
}

TEST_F(OutputControl, MissingFileLeavesTheLabelsTheirNamesAndThePortClosed) {
    std::filesystem::remove(folder.ConfigPath());
    Start();
    for (const ui::Label* label : {&Panel().CtlComPort, &Panel().CtlPortStatus,
                                   &Panel().CtlInterface, &Panel().ZonboAvailable,
                                   &Panel().ActiveBeep})
        EXPECT_EQ(label->Caption(), label->Name());
    // Without the file no port is tried at all, whereas the table below still gets its columns.
    EXPECT_EQ(Calls("OpenCom"), 0);
    EXPECT_EQ(Panel().ListView1.ColumnCount(), 6);
}

TEST_F(OutputControl, PortThatFailsThreeTimesIsUnavailableAndTheRefreshSaysSo) {
    // Port 3 is told to fail 1000 times, far more than the three tries, so it stays closed. This
    // must precede Start, which makes the tries.
    driver.SetPortFailures(3, 1000);
    const auto before = driver.NowMicros();
    Start(Config({.comPort = "3"}));
    EXPECT_EQ(Panel().CtlPortStatus.Caption(), "UNAVAILABLE");
    EXPECT_EQ(Panel().CtlPortStatus.BackColor(), ui::kRed);
    EXPECT_GE(driver.NowMicros() - before, 600000);  // three waits of 0.2 s
    const auto log = driver.LineLog();
    ASSERT_GE(log.size(), 5u);
    // The size check above keeps this range inside the log. After the third failed try, start-up
    // still sets the RTS and TXD lines.
    const std::vector<sim::LineCall> first(log.begin(), log.begin() + 5);
    EXPECT_EQ(first, (std::vector<sim::LineCall>{
                         {"OpenCom", 3}, {"OpenCom", 3}, {"OpenCom", 3}, {"RTS", -1}, {"TXD", 0}}));
    // The refresh must report the real state of the port and not turn the label to available just
    // because a port number is configured.
    Plugin().OutputCallMenuItem(1);
    EXPECT_EQ(Panel().CtlPortStatus.Caption(), "UNAVAILABLE");
    EXPECT_EQ(Panel().CtlPortStatus.BackColor(), ui::kRed);
}

TEST_F(OutputControl, PortThatOpensOnTheThirdTryIsAvailable) {
    // Two failures use up the first two tries and the third succeeds, the last one that start-up
    // makes.
    driver.SetPortFailures(3, 2);
    Start(Config({.comPort = "3"}));
    EXPECT_EQ(Panel().CtlPortStatus.Caption(), "AVAILABLE");
    Plugin().OutputCallMenuItem(1);
    EXPECT_EQ(Panel().CtlPortStatus.Caption(), "AVAILABLE");
}

TEST_F(OutputControl, TableHasTheSixColumns) {
    const std::vector<ui::ColumnHeader> expected{
        {"Event Name", 2000}, {"Event Description", 2500}, {"Infrared Command", 2500},
        {"Enabled", 1000},    {"Zone", 800},               {"EventID", 1000}};
    ASSERT_EQ(Panel().ListView1.ColumnCount(), 6);
    // Columns count from 1 and the vector from 0, hence the i - 1.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Panel().ListView1.Column(i), expected[i - 1]);
}

TEST_F(OutputControl, ResizeSizesTheTable) {
    Panel().Resize(5000, 4000);
    // From 5000 by 4000 the table gets 4700 by 2100, which is 300 less in width and 1900 less in
    // height.
    EXPECT_EQ(Panel().ListView1.Width(), 4700);
    EXPECT_EQ(Panel().ListView1.Height(), 2100);
}

TEST_F(OutputControl, RightClickMenuHasItsEntriesInOrder) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& item : Panel().RightClickMenu.Items())
        entries.emplace_back(item->Name(), item->Caption());
    // The names matter as much as the captions, since the tests choose popup entries by name.
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{
                           {"TrigManMenu", "Triger Event Manually"}, {"MenuSpace1", "-"},
                           {"EnableMenu", "Enable"}, {"DisableMenu", "Disable"},
                           {"MenuSpace2", "-"}, {"HelpMenu", "Help"}}));
    EXPECT_FALSE(Panel().RightClickMenu.Visible());
}

TEST_F(OutputControl, DisableOnARowIsStoredAndKeepsTheRest) {
    StoreRow({"E1", "TV on", "living room", "SONY&Power", true, 3});
    Plugin().OutputInitialise(nullptr);
    ui::ListView& table = Panel().ListView1;
    table.UserSelectItem(1);
    ui.ChoosePopupEntry("DisableMenu");
    table.UserMouseDown(ui::MouseButton::Right, 0, 200, 200);
    EXPECT_EQ(table.Item(1).SubItem(3), "False");
    // Only the enabled flag differs from the stored row; zone 3 and the texts must survive the
    // update.
    EXPECT_EQ(StoredRows(), (std::vector<events::clsZentEvent>{
                                {"E1", "TV on", "living room", "SONY&Power", false, 3}}));
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(OutputControl, TriggerByHandSendsTheSelectedRowsCommand) {
    Start(Config({.zonbo = "1"}));
    // The event is disabled and has zone 5: triggering by hand sends it regardless and selects its
    // zone first.
    StoreRow({"E1", "TV on", "", "SONY&Mute", false, 5});
    Plugin().OutputInitialise(nullptr);
    ui::ListView& table = Panel().ListView1;
    ui.ChoosePopupEntry("TrigManMenu");
    table.UserMouseDown(ui::MouseButton::Right, 0, 200, 200);  // nothing selected
    EXPECT_TRUE(driver.Transmissions().empty());
    table.UserSelectItem(1);
    ui.ChoosePopupEntry("TrigManMenu");
    table.UserMouseDown(ui::MouseButton::Right, 0, 200, 200);
    EXPECT_EQ(driver.Transmissions().size(), 1u);
    EXPECT_EQ(driver.ZonboBytesSent(), std::vector<std::uint8_t>{92});
    // The command goes straight to the driver, and the host is not told of an event.
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(OutputControl, HelpNamesThePluginsOwnPage) {
    Plugin();
    ui.ChoosePopupEntry("HelpMenu");
    Panel().ListView1.UserMouseDown(ui::MouseButton::Right, 0, 200, 200);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    // The address has /plugin/ where the About box has /about/, which tells the two texts apart.
    EXPECT_NE(ui.MessageBoxes()[0].prompt.find(
                  "\r\nSee details at: http://127.0.0.1:8080/plugin/OutputZent.Zent\r\n"),
              std::string::npos);
    EXPECT_EQ(ui.MessageBoxes()[0].prompt.rfind("Zent Output Plugin v1.3.42\r\n", 0), 0u);
}

}  // namespace
}  // namespace zent::output::testing
