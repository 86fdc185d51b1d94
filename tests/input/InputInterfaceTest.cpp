// IHalvaneInputPLugin as the host calls it: the event members with the editor, the
// configuration members around the remote manager, and the informational members.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FailingWrites.h"
#include "InputBench.h"
#include "zent/editor/frmEvent.h"
#include "zent/events/Recordset.h"

namespace zent::input {
namespace {

using editor::frmEvent;
using testing::InputBench;
using testing::Mapping;
using testing::QuietKeys;
using testing::TestConfig;

// Drives the control through its host interface and checks each call from several sides: the
// return value, the event handed back, the list view, the database file, the serial lines and the
// errors the host received. Start puts the configuration and rows in place, then creates and
// initialises the control without starting to monitor. InEditor sets what happens in the modal
// editor, so it has to come before the call that opens it. StoredIDs and TableIDs read the same
// IDs from the file and from the control, which shows when the two drift apart.
class InputInterfaceTest : public ::testing::Test {
protected:
    // The rows go in before the control exists, because the tests expect them to be listed once it
    // is initialised. The control stays owned by the bench; the reference is good until the bench
    // makes another.
    Zent& Start(const std::vector<events::clsZentEvent>& rows = {}) {
        bench.WriteConfig(TestConfig(QuietKeys()));
        for (const auto& row : rows) bench.StoreEvent(row);
        bench.Create();
        bench.Control->InputInitialise(nullptr);
        return *bench.Control;
    }
    // What the person does in the event editor the next time it opens.
    void InEditor(std::function<void(frmEvent&)> action) {
        bench.Ui.OnModal<frmEvent>("frmEvent", std::move(action));
    }
    // Opens the database file through its own Data object, so it sees what was really written and
    // not what the control holds in memory.
    std::vector<std::string> StoredIDs() {
        events::Data data(bench.Folder.Path(), events::kInputDatabaseFile);
        events::Recordset rs;
        std::vector<std::string> ids;
        // A failed query gives an empty list, which then fails any comparison that expects rows.
        if (data.ExecuteSQL("select * from colclsZentEvents", rs) != 1) return ids;
        for (; !rs.Eof(); rs.MoveNext()) ids.push_back(events::ReadEventRow(rs).EventID);
        return ids;
    }
    // Asks the control itself, in the order of its table.
    std::vector<std::string> TableIDs() {
        host::TextArray ids;
        bench.Control->InputHouseKeepingGetEventIDs(ids);
        return ids;
    }

    InputBench bench;
};

// Fills in the form and saves it. Protocol and command are left as the editor offers them.
void TypeAndOk(frmEvent& form, const std::string& name) {
    form.EventName.UserType(name);
    form.EventDescription.UserType("typed");
    // A click toggles the box, so it is clicked only when off; the event ends up enabled either
    // way.
    if (form.EvtEnable.Value() == 0) form.EvtEnable.UserClick();
    form.OKButton.UserClick();
}

TEST_F(InputInterfaceTest, MonitoringFlag) {
    Zent& control = Start();
    EXPECT_FALSE(control.InputMonitoring());
    EXPECT_FALSE(bench.Timer1().Enabled());
    EXPECT_EQ(control.InputStartMonitoring(), 1);
    EXPECT_TRUE(control.InputMonitoring());
    EXPECT_TRUE(control.InputMonitoring()) << "reading changes nothing";
    EXPECT_TRUE(bench.Timer1().Enabled());
    EXPECT_EQ(control.InputStopMonitoring(), 1);
    EXPECT_FALSE(control.InputMonitoring());
    EXPECT_FALSE(bench.Timer1().Enabled());
}

TEST_F(InputInterfaceTest, AddSavedAppendsARowAndWritesTheEventBack) {
    Zent& control = Start({Mapping("1", "NEC&Power")});
    InEditor([](frmEvent& form) { TypeAndOk(form, "Lamp"); });
    host::HalvaneEvent event;
    event.EventID = "9";
    EXPECT_EQ(control.InputAddEvent(event), 1);
    EXPECT_EQ(event.EventName, "Lamp");
    EXPECT_EQ(event.EventDescription, "typed");
    // The test doesn't choose a command, so the value written back is compared with the command
    // column of the new row. Rows count from 1: the stored row is 1 and the added one is 2.
    EXPECT_EQ(host::VariantText(event.EventValue), control.StatusPanel().ListView1.Item(2).SubItem(2));
    EXPECT_EQ(TableIDs(), (std::vector<std::string>{"1", "9"}));
    EXPECT_EQ(StoredIDs(), (std::vector<std::string>{"1", "9"}));
    EXPECT_EQ(control.StatusPanel().ListView1.Item(2).Key(), "") << "the row has no key";
}

TEST_F(InputInterfaceTest, AddCancelledOrFailedLeavesNoRow) {
    Zent& control = Start({Mapping("1", "NEC&Power")});
    InEditor([](frmEvent& form) { form.CancelButton.UserClick(); });
    host::HalvaneEvent event;
    event.EventID = "9";
    // Cancel gives 2, apart from the 0 of a failed save below, and neither the name nor the value
    // of the event is touched.
    EXPECT_EQ(control.InputAddEvent(event), 2);
    EXPECT_EQ(event.EventName, "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(event.EventValue));

    // An ID already stored: the save fails and the collection tells the host.
    InEditor([](frmEvent& form) { TypeAndOk(form, "Again"); });
    host::HalvaneEvent again;
    again.EventID = "1";
    // The editor is confirmed this time, but ID 1 is already in the database, so the result is 0
    // and both lists must still hold the one old row.
    EXPECT_EQ(control.InputAddEvent(again), 0);
    EXPECT_EQ(TableIDs(), (std::vector<std::string>{"1"})) << "no phantom rows";
    EXPECT_EQ(StoredIDs(), (std::vector<std::string>{"1"}));
    // Exactly one error for the whole test, so the cancelled add before it reported nothing.
    EXPECT_EQ(bench.Host.Errors.size(), 1u);
}

TEST_F(InputInterfaceTest, ModifyRewritesTheRow) {
    Zent& control = Start({Mapping("1", "NEC&Power"), Mapping("2", "SONY&Power")});
    InEditor([](frmEvent& form) { TypeAndOk(form, "Renamed"); });
    host::HalvaneEvent event;
    event.EventID = "1";
    EXPECT_EQ(control.InputModifyEvent(event), 1);
    EXPECT_EQ(event.EventName, "Renamed");
    // The edited row keeps its place at position 1. Its text is the event name, sub-item 1 the
    // description and sub-item 5 the ID.
    const ui::ListItem& row = control.StatusPanel().ListView1.Item(1);
    EXPECT_EQ(row.Text(), "Renamed");
    EXPECT_EQ(row.SubItem(1), "typed");
    EXPECT_EQ(row.SubItem(5), "1");

    InEditor([](frmEvent& form) {
        form.EventName.UserType("Not kept");
        form.CancelButton.UserClick();
    });
    // The name was typed before Cancel, so this shows that typed text reaches the row only through
    // OK.
    EXPECT_EQ(control.InputModifyEvent(event), 2);
    EXPECT_EQ(control.StatusPanel().ListView1.Item(1).Text(), "Renamed");
}

TEST_F(InputInterfaceTest, ModifyOfAnUnlistedIDReportsTheFailure) {
    Zent& control = Start({Mapping("1", "NEC&Power")});
    host::HalvaneEvent event;
    event.EventID = "404";
    // The lookup fails before any editor is shown: the result is 0, one error goes to the host,
    // and InputErrorDetails then gives that failure too.
    EXPECT_EQ(control.InputModifyEvent(event), 0);
    ASSERT_EQ(bench.Host.Errors.size(), 1u);
    const host::HalvaneError& error = bench.Host.Errors[0];
    EXPECT_EQ(error.Procedure, "InputModifyEvent");
    EXPECT_EQ(error.ModuleName, "InputZent.Zent");
    // The time comes from the fixed clock that the bench hands to the control, so it can be
    // compared exactly.
    EXPECT_EQ(error.ErrorTime, "22-Dec-2026 15:04:05");
    EXPECT_EQ(error.Detail, "");
    EXPECT_EQ(bench.Host.StoppingFlags, (std::vector<bool>{false}));
    ASSERT_NE(control.InputErrorDetails(), nullptr);
    EXPECT_EQ(control.InputErrorDetails()->Procedure, "InputModifyEvent");
    EXPECT_TRUE(bench.Ui.ModalShows().empty()) << "the editor never opened";
}

TEST_F(InputInterfaceTest, DeleteLeavesNoGhost) {
    Zent& control = Start({Mapping("1", "NEC&Power"), Mapping("2", "NEC&Power")});
    host::HalvaneEvent event;
    event.EventID = "1";
    EXPECT_EQ(control.InputDeleteEvent(event), 1);
    EXPECT_EQ(TableIDs(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(StoredIDs(), (std::vector<std::string>{"2"}));
    // The ID must be gone from the collection as well as from the table and the file, or adding it
    // again could meet the old entry.
    EXPECT_EQ(control.EventCollection().Item(events::EventKey("1")), nullptr);
    // The same ID can be added again.
    InEditor([](frmEvent& form) { TypeAndOk(form, "Back"); });
    EXPECT_EQ(control.InputAddEvent(event), 1);
    EXPECT_EQ(TableIDs(), (std::vector<std::string>{"2", "1"}));
    // A deleted row is not raised by the monitor.
    host::HalvaneEvent second;
    // Row 2 was stored with the NEC Power mapping. With it deleted, a received NEC signal must
    // raise nothing under that ID.
    second.EventID = "2";
    control.InputDeleteEvent(second);
    control.InputStartMonitoring();
    bench.Press("NEC", "00000000111111110001000011101111");
    bench.TickThroughSignal();
    // Only ID 2 is ruled out. Row 1 was added again through the editor, so an event of its own
    // would not be a failure.
    for (const auto& raised : bench.Host.Events) EXPECT_NE(raised.EventID, "2");
}

TEST_F(InputInterfaceTest, CallMenuItemAroundTheRemoteManager) {
    Zent& control = Start();
    control.InputStartMonitoring();
    const std::string fileBefore = bench.Folder.ReadConfig();
    bench.OnManagerShown([](engine::ZentMod& engine) { engine.ConfigText += "[changed]"; });
    // Drops the line calls made by starting to monitor, so that the log below begins with those of
    // the menu call.
    bench.Sim.ClearLineLog();
    EXPECT_EQ(control.InputCallMenuItem(0), host::Variant(true));
    ASSERT_EQ(bench.ManagerShows.size(), 1u);
    // Recorded while the window was showing: the timer is off for that time, so no tick runs
    // against an engine that is being edited.
    EXPECT_FALSE(bench.ManagerShows[0].TimerEnabled);
    EXPECT_EQ(bench.ManagerShows[0].PluginMode, 1);
    EXPECT_TRUE(bench.Timer1().Enabled()) << "restored from the monitoring flag";
    const std::vector<sim::LineCall> log = bench.Sim.LineLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], (sim::LineCall{"RTS", -1}));
    EXPECT_EQ(log[1], (sim::LineCall{"TXD", 0}));
    // The DTR line is left alone here, whereas InputConfigurePlugin sets it for one of the
    // receiver types tested further down.
    for (const sim::LineCall& call : log) EXPECT_NE(call.Name, "DTR");
    EXPECT_EQ(bench.Folder.ReadConfig(), fileBefore) << "the menu item does not save";

    // Any other index shows nothing.
    control.InputStopMonitoring();
    // The answer is true for this index as well, so the return value doesn't tell whether a window
    // was shown; the count of shows does.
    EXPECT_EQ(control.InputCallMenuItem(1), host::Variant(true));
    EXPECT_EQ(bench.ManagerShows.size(), 1u);
    EXPECT_FALSE(bench.Timer1().Enabled());
    EXPECT_EQ(control.StatusPanel().RcvActivated.Caption(), "NO");
}

TEST_F(InputInterfaceTest, ConfigurePluginWithMonitoringOffSavesAndStaysOff) {
    Zent& control = Start();
    bench.OnManagerShown([](engine::ZentMod& engine) {
        // Put in front of the closing [END] section. Unlike the menu item, this call saves, so the
        // new section must be in the file afterwards.
        engine.ConfigText.insert(engine.ConfigText.find("[END]"), "[Extra]\r\n");
    });
    EXPECT_EQ(control.InputConfigurePlugin(), 1);
    EXPECT_EQ(bench.ManagerShows.size(), 1u);
    EXPECT_NE(bench.Folder.ReadConfig().find("[Extra]"), std::string::npos);
    // The timer follows the monitoring flag, which was never set here, so configuring must not
    // switch it on.
    EXPECT_FALSE(bench.Timer1().Enabled());
    // One window for the control's life.
    EXPECT_EQ(control.InputConfigurePlugin(), 1);
    EXPECT_EQ(bench.ManagerShows.size(), 2u);
}

TEST_F(InputInterfaceTest, ConfigurePluginSetsTheLinesOfTheReceiverChosen) {
    struct Case {
        std::int32_t interfaceType;
        std::vector<sim::LineCall> after;  // the lines after the refresh's own
    };
    const Case cases[] = {
        {0, {{"RTS", -1}}},
        {8, {{"RTS", -1}, {"TXD", 0}, {"DTR", -1}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own bench, so that neither the interface type nor the line log of one
        // case reaches the next.
        InputBench b;
        b.WriteConfig(TestConfig(QuietKeys()));
        b.OnManagerShown([&c](engine::ZentMod& engine) {
            // Changed while the window is showing, so the lines set afterwards must follow the new
            // type and not the one read at start-up.
            engine.Settings.InterfaceType = c.interfaceType;
        });
        Zent& control = b.Create();
        control.InputInitialise(nullptr);
        control.InputStartMonitoring();
        b.Sim.ClearLineLog();
        EXPECT_EQ(control.InputConfigurePlugin(), 1);
        // The whole log is compared, order included. Type 0 must give RTS -1, TXD 0, RTS -1; type
        // 8 must give RTS -1, TXD 0, RTS -1, TXD 0, DTR -1.
        std::vector<sim::LineCall> expected = {{"RTS", -1}, {"TXD", 0}};  // the refresh
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(b.Sim.LineLog(), expected) << c.interfaceType;
        EXPECT_TRUE(b.Timer1().Enabled());
    }
}

TEST_F(InputInterfaceTest, ConfigurePluginWithoutAWindowStillRunsItsSteps) {
    // Must come before Start, because the bench decides on the window factory when it creates the
    // control.
    bench.WithoutManagerWindow();
    Zent& control = Start();
    // With no window to make a change, the test edits the engine's text itself; finding it in the
    // file shows that the save step still ran.
    control.Engine().ConfigText.insert(control.Engine().ConfigText.find("[END]"), "[Mine]\r\n");
    control.InputStartMonitoring();
    EXPECT_EQ(control.InputConfigurePlugin(), 1);
    EXPECT_EQ(control.Engine().PluginMode, 1);
    EXPECT_NE(bench.Folder.ReadConfig().find("[Mine]"), std::string::npos);
    EXPECT_TRUE(bench.Timer1().Enabled());
    EXPECT_EQ(control.InputCallMenuItem(0), host::Variant(true));
}

TEST_F(InputInterfaceTest, ConfigurePluginTellsTheHostWhenTheSaveFails) {
    Zent& control = Start();
    control.InputStartMonitoring();
    // A change the window made in the text only, which the configure call's save writes.
    ASSERT_TRUE(control.Engine().EditUnsaved(
        [](engine::ZentMod& engine) { return engine.ReplaceGeneralKey("PROTOCOL", "5"); }));
    {
        // The limit lasts only for this block, so the first configure call can't write the file
        // and the one after the block can.
        zent::testing::FileSizeLimit full;
        EXPECT_EQ(control.InputConfigurePlugin(), 0);
    }
    ASSERT_EQ(bench.Host.Errors.size(), 1u);
    EXPECT_EQ(bench.Host.Errors[0].Procedure, "InputConfigurePlugin");
    EXPECT_EQ(bench.Host.Errors[0].ModuleName, "InputZent.Zent");
    EXPECT_TRUE(bench.Timer1().Enabled()) << "the monitor is restored all the same";
    // Kept in memory, so the next save writes it.
    EXPECT_EQ(control.InputConfigurePlugin(), 1);
    // Read in binary because the text searched for includes the carriage return. The key set to
    // "5" is stored as "PROTOCOL= 5", with a space after the equals sign.
    std::ifstream file(bench.Folder.Path() / "tovrel.cfg", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("PROTOCOL= 5\r\n"), std::string::npos) << saved;
}

TEST_F(InputInterfaceTest, InformationalMembers) {
    // Stored as 1, 3, 2, so a list sorted by ID would fail the next check.
    Zent& control = Start({Mapping("1", "NEC&Power"), Mapping("3", "SONY&Power"),
                           Mapping("2", "RC5&Standby")});
    EXPECT_EQ(TableIDs(), (std::vector<std::string>{"1", "3", "2"}));
    host::TextArray items;
    EXPECT_EQ(control.InputGetPluginMenuItems(items), 1);
    EXPECT_EQ(items, (host::TextArray{"Configure Infrared Interface"}));
    // The array comes in with one entry and must be replaced by two empty ones, not added to.
    host::TextArray stati{"x"};
    EXPECT_EQ(control.InputQueryAllDeviceStati(stati), 1);
    EXPECT_EQ(stati, (host::TextArray{"", ""}));
    std::vector<host::DeviceRecord> devices(1, {"keep", "me"});
    // The result is 3 although the list holds one record, and that record must come back as it
    // went in.
    EXPECT_EQ(control.InputGetDevices(devices), 3);
    EXPECT_EQ(devices[0].Name, "keep");
    host::DeviceRecord device;
    EXPECT_EQ(control.InputQueryDeviceStatus(device), 1);
    EXPECT_EQ(control.InputSetDeviceStatus(device), 1);
    std::string version;
    EXPECT_EQ(control.InputGetPluginVersion(version), 1);
    EXPECT_EQ(version, "1.3.34");
    EXPECT_EQ(control.InputIconFileName(), (bench.Folder.Path() / "inzent.ico").string());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(control.InputDisplayAboutBox()));
    ASSERT_EQ(bench.Ui.MessageBoxes().size(), 1u);
    const ui::testing::MsgBoxRecord& box = bench.Ui.MessageBoxes()[0];
    EXPECT_EQ(box.prompt,
              "Zent Input Plugin v1.3.34\r\nfor Halvane (http://127.0.0.1:8080)\r\n"
              "See details at: http://127.0.0.1:8080/about/InputZent.Zent\r\n"
              "Please send any comments to: zent-support@zent.invalid");
    EXPECT_EQ(box.buttons, ui::MsgBoxButtons::OkOnly);
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(control.InputTerminate(), 1);
    // Terminate drops the error object, so the getter gives null again, as it does before
    // initialising. The simulated port must be released too, which reads as 0.
    EXPECT_EQ(control.InputErrorDetails(), nullptr);
    EXPECT_EQ(bench.Sim.PortInUse(), 0);
}

TEST_F(InputInterfaceTest, ErrorDetailsBeforeAndAfterInitialise) {
    bench.WriteConfig(TestConfig(QuietKeys()));
    // Create is used instead of the fixture's Start, which would initialise the control before the
    // first check.
    Zent& control = bench.Create();
    EXPECT_EQ(control.InputErrorDetails(), nullptr);
    host::TextArray ids;
    control.InputHouseKeepingGetEventIDs(ids);
    // Before initialising, the ID list is one empty string, not an empty array.
    EXPECT_EQ(ids, (host::TextArray{""}));
    EXPECT_EQ(control.InputInitialise(nullptr), 1);
    ASSERT_NE(control.InputErrorDetails(), nullptr);
    const host::HalvaneError& blank = *control.InputErrorDetails();
    // The joined text is empty only if all four fields are, so one comparison covers them.
    EXPECT_EQ(blank.Procedure + blank.ModuleName + blank.Description + blank.ErrorTime, "");
    EXPECT_EQ(blank.Number, 0);
}

TEST_F(InputInterfaceTest, InitialiseWithoutADatabaseGivesZero) {
    // The bench creates the database in its constructor, so it has to be removed before the
    // control is made. Initialise must then answer 0 and not throw.
    std::filesystem::remove(bench.Folder.Path() / events::kInputDatabaseFile);
    bench.WriteConfig(TestConfig(QuietKeys()));
    EXPECT_EQ(bench.Create().InputInitialise(nullptr), 0);
}

}  // namespace
}  // namespace zent::input
