// The output control through the host's interface: events added, modified, deleted and
// fired with a real database, the scripted editor and the simulated transmitter; the
// informational members; the error path.
#include <gtest/gtest.h>

#include "OutputFixture.h"
#include "zent/engine/SendStatus.h"
#include "zent/plugin/AboutSettings.h"
#include "zent/plugin/EventRows.h"

namespace zent::output::testing {
namespace {

using events::clsZentEvent;

// Calls the plug-in as a host would and compares the traces a call leaves: the result, the event
// written back, the database rows, the panel's table, the driver's transmissions and the errors
// sent to the sink. Stored rows reach the table through OutputInitialise, and modify and fire look
// events up by ID afterwards, so rows are stored before initialising. A dialog's answers are
// scripted with OnModal before the call that opens it. For add and modify, 1 means saved, 2 a
// cancelled editor and 0 a failure.
const EditorInput kTvOn{"TV on", "living room", "SONY", "Power", true};

// A configuration whose SONY section holds a command name of two characters and one of a single
// character, for the test that fires short names.
std::string ConfigWithShortNames() {
    return fixture::GeneralSection({}) +
           fixture::ProtocolSection("SONY", "G101010010000,Power\r\nG010010010000,Up\r\n"
                                            "G110010010000,1\r\n") +
           fixture::ProtocolSection("Template", "G10,EMPTY\r\n") + "[END]\r\n";
}

// --- initialise ------------------------------------------------------------------------------

TEST_F(OutputControl, InitialiseLoadsTheStoredEventsAndBlanksTheLastError) {
    StoreRow({"E1", "TV on", "living room", "SONY&Power", true, 0});
    StoreRow({"E2", "Radio", "kitchen", "NEC&Vol+", false, 2});
    // Before the first initialise there is no error object at all; afterwards there is one with
    // blank fields. A caller has to allow for null until then.
    EXPECT_EQ(Plugin().OutputErrorDetails(), nullptr);
    EXPECT_EQ(Plugin().OutputInitialise(std::make_shared<host::HalvaneHost>()), 1);
    ASSERT_NE(Plugin().OutputErrorDetails(), nullptr);
    EXPECT_EQ(Plugin().OutputErrorDetails()->Procedure, "");
    ui::ListView& table = Panel().ListView1;
    ASSERT_EQ(table.ItemCount(), 2);
    // Rows count from 1. The text is the event name, and sub-items 1 to 5 are description, command
    // reference, enabled, zone and event ID.
    EXPECT_EQ(table.Item(2).Text(), "Radio");
    EXPECT_EQ(table.Item(2).SubItem(2), "NEC&Vol+");
    EXPECT_EQ(table.Item(2).SubItem(3), "False");
    EXPECT_EQ(table.Item(2).SubItem(4), "2");
    EXPECT_EQ(table.Item(2).SubItem(5), "E2");
}

TEST_F(OutputControl, InitialiseWithoutADatabaseReturnsZero) {
    // SetUp has already created the database, so it is removed before the first Plugin call builds
    // the control.
    std::filesystem::remove(DatabasePath());
    EXPECT_EQ(Plugin().OutputInitialise(nullptr), 0);
    EXPECT_EQ(Panel().ListView1.ItemCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(DatabasePath()));  // never created by the plug-in
}

// --- add -------------------------------------------------------------------------------------

TEST_F(OutputControl, AddStoresWritesBackAndAppendsARow) {
    Plugin().OutputInitialise(nullptr);
    ui.OnModal("frmEvent", [](ui::Form& form) { FillEditor(form, kTvOn); });
    host::HalvaneEvent event;
    event.EventID = "E9";
    EXPECT_EQ(Plugin().OutputAddEvent(event), 1);
    EXPECT_EQ(event.EventName, "TV on");
    EXPECT_EQ(event.EventDescription, "living room");
    // The editor's two picks are joined with '&', so SONY and Power become SONY&Power. The event,
    // the database row and the table carry the same text.
    EXPECT_EQ(event.EventValue, host::Variant(std::string("SONY&Power")));
    const clsZentEvent stored{"E9", "TV on", "living room", "SONY&Power", true, 0};
    EXPECT_EQ(StoredRows(), std::vector<clsZentEvent>{stored});
    ui::ListView& table = Panel().ListView1;
    ASSERT_EQ(table.ItemCount(), 1);
    // The row is given no key; the event ID is found in sub-item 5 instead.
    EXPECT_EQ(table.Item(1).Key(), "");
    EXPECT_EQ(table.Item(1).Text(), "TV on");
    EXPECT_EQ(table.Item(1).SubItem(1), "living room");
    EXPECT_EQ(table.Item(1).SubItem(2), "SONY&Power");
    EXPECT_EQ(table.Item(1).SubItem(3), "True");
    EXPECT_EQ(table.Item(1).SubItem(4), "0");
    EXPECT_EQ(table.Item(1).SubItem(5), "E9");
    EXPECT_TRUE(sink.errors.empty());
    EXPECT_TRUE(ui.Problems().empty());
}

TEST_F(OutputControl, CancelledAddStoresNothingAndLeavesTheEvent) {
    Plugin().OutputInitialise(nullptr);
    ui.OnModal("frmEvent", PressCancel);
    host::HalvaneEvent event;
    event.EventID = "E9";
    // A name set beforehand shows that a cancel leaves the host's event alone rather than blanking
    // it.
    event.EventName = "as the host had it";
    EXPECT_EQ(Plugin().OutputAddEvent(event), 2);
    EXPECT_EQ(event.EventName, "as the host had it");
    // The variant still holds its empty alternative, so no value was assigned.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(event.EventValue));
    EXPECT_TRUE(StoredRows().empty());
    EXPECT_EQ(Panel().ListView1.ItemCount(), 0);
}

// Here the failure shows only in the result 0: nothing is written back, no row is appended and the
// host gets no error. A duplicate ID, by contrast, is reported to the sink.
TEST_F(OutputControl, AddWithTheDatabaseMissingFailsQuietly) {
    std::filesystem::remove(DatabasePath());
    EXPECT_EQ(Plugin().OutputInitialise(nullptr), 0);
    ui.OnModal("frmEvent", [](ui::Form& form) { FillEditor(form, kTvOn); });
    host::HalvaneEvent event;
    event.EventID = "E9";
    EXPECT_EQ(Plugin().OutputAddEvent(event), 0);
    EXPECT_EQ(event.EventName, "");
    EXPECT_EQ(Panel().ListView1.ItemCount(), 0);
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(OutputControl, AddOfAnIDAlreadyStoredReachesTheHostAsTheCollectionsError) {
    Plugin().OutputInitialise(nullptr);
    AddEvent("E9", kTvOn);
    ui.OnModal("frmEvent", [](ui::Form& form) { FillEditor(form, kTvOn); });
    host::HalvaneEvent again;
    again.EventID = "E9";
    EXPECT_EQ(Plugin().OutputAddEvent(again), 0);
    ASSERT_EQ(sink.errors.size(), 1u);
    // The procedure names the collection's Save and not OutputAddEvent, so the host sees the layer
    // where the error arose.
    EXPECT_EQ(sink.errors[0].Procedure, "colclsZentEvents.Save");
    EXPECT_FALSE(sink.stopping[0]);
    // The table still has its one row, so a refused save must not append a second.
    EXPECT_EQ(Panel().ListView1.ItemCount(), 1);
}

// --- modify ----------------------------------------------------------------------------------

TEST_F(OutputControl, ModifyOfAnUnlistedIDIsAnErrorOfTheControl) {
    Plugin().OutputInitialise(nullptr);
    host::HalvaneEvent event;
    event.EventID = "nobody";
    EXPECT_EQ(Plugin().OutputModifyEvent(event), 0);
    ASSERT_EQ(sink.errors.size(), 1u);
    const host::HalvaneError& error = sink.errors[0];
    EXPECT_EQ(error.Procedure, "OutputModifyEvent");
    EXPECT_EQ(error.ModuleName, "OutputZent.Zent");
    // The time comes from the FixedTime clock given to the control: 2026, 12, 24, 18, 30, 5 is
    // written as day, short month name and year, with the seconds padded to two digits.
    EXPECT_EQ(error.ErrorTime, "24-Dec-2026 18:30:05");
    EXPECT_EQ(error.Number, host::error_number::kObjectNotSet);
    EXPECT_EQ(error.Detail, "");
    EXPECT_FALSE(sink.stopping[0]);
    ASSERT_NE(Plugin().OutputErrorDetails(), nullptr);
    EXPECT_EQ(Plugin().OutputErrorDetails()->Procedure, "OutputModifyEvent");
    // The lookup by ID fails before the editor opens, so the person is not asked to edit an event
    // that is not listed.
    EXPECT_TRUE(ui.ModalShows().empty());
}

TEST_F(OutputControl, ModifySavesTheEditorsChangesAndRefreshesTheRow) {
    StoreRow({"E1", "TV on", "living room", "SONY&Power", true, 0});
    Plugin().OutputInitialise(nullptr);
    ui.OnModal("frmEvent", [](ui::Form& form) {
        // FillEditor compares the enable box with the wanted state before clicking, so false is
        // reached whichever state the editor opens in.
        FillEditor(form, {"TV mute", "sofa", "SONY", "Mute", false});
    });
    host::HalvaneEvent event;
    event.EventID = "E1";
    EXPECT_EQ(Plugin().OutputModifyEvent(event), 1);
    const clsZentEvent changed{"E1", "TV mute", "sofa", "SONY&Mute", false, 0};
    EXPECT_EQ(StoredRows(), std::vector<clsZentEvent>{changed});
    EXPECT_EQ(event.EventValue, host::Variant(std::string("SONY&Mute")));
    const ui::ListItem& row = Panel().ListView1.Item(1);
    EXPECT_EQ(row.Text(), "TV mute");
    EXPECT_EQ(row.SubItem(2), "SONY&Mute");
    EXPECT_EQ(row.SubItem(3), "False");
}

TEST_F(OutputControl, CancelledModifyReturnsTwoAndChangesNothing) {
    StoreRow({"E1", "TV on", "living room", "SONY&Power", true, 0});
    Plugin().OutputInitialise(nullptr);
    ui.OnModal("frmEvent", PressCancel);
    host::HalvaneEvent event;
    event.EventID = "E1";
    EXPECT_EQ(Plugin().OutputModifyEvent(event), 2);
    // The ID was found, but the event's other fields are not filled in when the editor is
    // cancelled.
    EXPECT_EQ(event.EventName, "");
    EXPECT_EQ(StoredRows()[0].EventName, "TV on");
    EXPECT_EQ(Panel().ListView1.Item(1).Text(), "TV on");
}

TEST_F(OutputControl, ModifyWithTheDatabaseRowMissingShowsTheChangeButReportsTheSave) {
    StoreRow({"E1", "TV on", "living room", "SONY&Power", true, 0});
    Plugin().OutputInitialise(nullptr);
    {
        // Deletes the row behind the control's back, after initialise, so the table still lists E1
        // while the database no longer has it. The block ends the test's own Data object before
        // the control saves.
        events::Data data(folder.Path(), events::kOutputDatabaseFile);
        ASSERT_EQ(data.CheckConnection(), 1);
        events::DeleteEventRow(data.Connection(), "E1");
    }
    ui.OnModal("frmEvent", [](ui::Form& form) {
        FillEditor(form, {"TV mute", "sofa", "SONY", "Mute", true});
    });
    host::HalvaneEvent event;
    event.EventID = "E1";
    EXPECT_EQ(Plugin().OutputModifyEvent(event), 0);
    // The table takes the change although the save fails, so after a 0 it can show values that are
    // not stored. The host's event is left without them.
    EXPECT_EQ(Panel().ListView1.Item(1).Text(), "TV mute");
    EXPECT_TRUE(StoredRows().empty());
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_EQ(sink.errors[0].Procedure, "colclsZentEvents.Save");
    EXPECT_EQ(event.EventName, "");
}

// --- fire ------------------------------------------------------------------------------------

TEST_F(OutputControl, FireSendsTheRowsCommandEvenWhenTheEventIsDisabled) {
    // The fourth text after the ID is the command reference and the false is the enabled flag,
    // which does not hold back a fire that names the event.
    StoreRow({"E1", "TV on", "", "SONY&Power", false, 0});
    Plugin().OutputInitialise(nullptr);
    host::HalvaneEvent event;
    event.EventID = "E1";
    EXPECT_EQ(Plugin().OutputFireOutputActions(event), 1);
    ASSERT_EQ(driver.Transmissions().size(), 1u);
    EXPECT_EQ(driver.Transmissions()[0].SlotMicros, 560);
    EXPECT_EQ(control->Engine().LastStatusColour, "#00FF00");
}

TEST_F(OutputControl, FireFindsNothingToSendForUnknownIDsAndClearedReferences) {
    // None of these splits into a protocol and a command: the separator, the command, the protocol
    // or everything is absent. Putting the reference into the ID keeps the four IDs distinct.
    for (const char* reference : {"SONYPower", "SONY&", "&Power", ""})
        StoreRow({std::string("ref ") + reference, "x", "", reference, true, 0});
    Plugin().OutputInitialise(nullptr);
    host::HalvaneEvent event;
    event.EventID = "unknown";
    EXPECT_EQ(Plugin().OutputFireOutputActions(event), 0);
    for (const char* reference : {"SONYPower", "SONY&", "&Power", ""}) {
        event.EventID = std::string("ref ") + reference;
        EXPECT_EQ(Plugin().OutputFireOutputActions(event), 0) << reference;
    }
    EXPECT_TRUE(driver.Transmissions().empty());
    EXPECT_TRUE(driver.Beeps().empty());
}

TEST_F(OutputControl, FireOfACommandThatIsNotStoredAttemptsTheSendAndTransmitsNothing) {
    StoreRow({"E1", "x", "", "SONY&Sleep", true, 0});
    StoreRow({"E2", "x", "", "JVC&Power", true, 0});
    Plugin().OutputInitialise(nullptr);
    for (const char* id : {"E1", "E2"}) {
        host::HalvaneEvent event;
        event.EventID = id;
        // A well-formed reference to an unknown command or protocol still returns 1, because the
        // send was attempted. The failure is seen in the engine's status, so 1 is no proof of a
        // transmission.
        EXPECT_EQ(Plugin().OutputFireOutputActions(event), 1) << id;
        EXPECT_EQ(control->Engine().LastStatus,
                  "Last operation status: Parameter error!\r\n") << id;
    }
    EXPECT_TRUE(driver.Transmissions().empty());
}

TEST_F(OutputControl, FireSendsShortCommandNames) {
    // Start replaces the configuration and the control but leaves the database from SetUp in
    // place, so rows can be stored after it.
    Start(ConfigWithShortNames());
    StoreRow({"E1", "x", "", "SONY&Up", true, 0});
    StoreRow({"E2", "x", "", "SONY&1", true, 0});
    Plugin().OutputInitialise(nullptr);
    for (const char* id : {"E1", "E2"}) {
        host::HalvaneEvent event;
        event.EventID = id;
        EXPECT_EQ(Plugin().OutputFireOutputActions(event), 1) << id;
    }
    EXPECT_EQ(driver.Transmissions().size(), 2u);
}

TEST_F(OutputControl, FireSelectsTheRowsZoneOnTheZonboInterface) {
    Start(fixture::Config({.zonbo = "1"}));
    StoreRow({"E1", "x", "", "SONY&Power", true, 3});
    Plugin().OutputInitialise(nullptr);
    host::HalvaneEvent event;
    event.EventID = "E1";
    EXPECT_EQ(Plugin().OutputFireOutputActions(event), 1);
    EXPECT_EQ(driver.ZonboBytesSent(), std::vector<std::uint8_t>{90});
    EXPECT_EQ(driver.Transmissions().size(), 1u);
    // The row's zone remains the engine's current zone after the fire, and a later web post
    // without a zone would keep it.
    EXPECT_EQ(control->Engine().CurrentZone, 3);
}

// --- delete and house-keeping ----------------------------------------------------------------

TEST_F(OutputControl, DeleteThenAddTheSameIDWorks) {
    Plugin().OutputInitialise(nullptr);
    AddEvent("E1", kTvOn);
    AddEvent("E2", {"Radio", "", "NEC", "Vol+", true});
    host::HalvaneEvent event;
    // Only the ID is filled in; the delete needs nothing else from the event.
    event.EventID = "E1";
    EXPECT_EQ(Plugin().OutputDeleteEvent(event), 1);
    ASSERT_EQ(StoredRows().size(), 1u);
    EXPECT_EQ(StoredRows()[0].EventID, "E2");
    host::TextArray ids;
    EXPECT_EQ(Plugin().OutputHouseKeepingGetEventIDs(ids), 1);
    EXPECT_EQ(ids, host::TextArray{"E2"});
    // If the delete had left E1 behind in the database or the collection, this add would fail as a
    // duplicate.
    AddEvent("E1", {"TV again", "", "SONY", "Mute", true});
    EXPECT_EQ(StoredRows().size(), 2u);
    Plugin().OutputHouseKeepingGetEventIDs(ids);
    // The new E1 goes to the end of the table instead of its old place. The array held one ID
    // before the call, so it is replaced and not extended.
    EXPECT_EQ(ids, (host::TextArray{"E2", "E1"}));
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(OutputControl, DeleteWithoutADatabaseRemovesTheRowAndReturnsZero) {
    std::filesystem::remove(DatabasePath());
    Plugin().OutputInitialise(nullptr);
    // With no database there is nothing for initialise to load, so the row is put into the table
    // directly.
    plugin::AppendEventRow(Panel().ListView1, {"E1", "x", "", "SONY&Power", true, 0});
    host::HalvaneEvent event;
    event.EventID = "E1";
    // The 0 reports the database failure, but the table row is removed all the same.
    EXPECT_EQ(Plugin().OutputDeleteEvent(event), 0);
    EXPECT_EQ(Panel().ListView1.ItemCount(), 0);
}

TEST_F(OutputControl, HouseKeepingGivesTheIDsInTableOrderOrOneEmptyText) {
    host::TextArray ids{"stale"};
    EXPECT_EQ(Plugin().OutputHouseKeepingGetEventIDs(ids), 1);
    // An empty table gives one empty text, not an empty array, so a caller cannot take the array's
    // size as the number of events.
    EXPECT_EQ(ids, host::TextArray{""});
    StoreRow({"C", "x", "", "SONY&Power", true, 0});
    StoreRow({"A", "x", "", "SONY&Power", true, 0});
    StoreRow({"B", "x", "", "SONY&Power", true, 0});
    Plugin().OutputInitialise(nullptr);
    Plugin().OutputHouseKeepingGetEventIDs(ids);
    // The IDs come back in the order in which they were stored, C, A, B, without sorting.
    EXPECT_EQ(ids, (host::TextArray{"C", "A", "B"}));
}

// --- menus, dialogs and the informational members --------------------------------------------

TEST_F(OutputControl, MenuItemOtherThanZeroShowsNoDialogButRefreshesTheLabels) {
    Plugin();
    // Changes the settings in memory only; the labels follow when the menu call refreshes them.
    control->Engine().Settings.ComPort = 7;
    control->Engine().Settings.ZonboEnabled = 1;
    EXPECT_EQ(Plugin().OutputCallMenuItem(5), 1);
    EXPECT_TRUE(ui.ModalShows().empty());
    EXPECT_EQ(Panel().CtlComPort.Caption(), "COM 7");
    EXPECT_EQ(Panel().ZonboAvailable.Caption(), "YES");
}

TEST_F(OutputControl, MenuItemZeroAndConfigureShowTheOneHardwareDialog) {
    host::TextArray items;
    EXPECT_EQ(Plugin().OutputGetPluginMenuItems(items), 1);
    EXPECT_EQ(items, host::TextArray{"Configure Infrared Interface"});
    // Two scripts for the same dialog are used in turn: the menu item takes this one and
    // OutputConfigure the next. Beep starts switched on, so one click turns it off.
    ui.OnModal("frmConfigure", [](ui::Form& form) {
        form.Get<ui::CheckBox>("BeepCheck").UserClick();
        form.Get<ui::CommandButton>("OKButton").UserClick();
    });
    ui.OnModal("frmConfigure", [](ui::Form& form) {
        EXPECT_EQ(form.Get<ui::CheckBox>("BeepCheck").Value(), ui::kUnchecked);  // as left
        form.Get<ui::CommandButton>("OKButton").UserClick();
    });
    EXPECT_EQ(Plugin().OutputCallMenuItem(0), 1);
    EXPECT_EQ(Panel().ActiveBeep.Caption(), "NO");
    EXPECT_EQ(Plugin().OutputConfigure(), 1);
    EXPECT_EQ(ui.ModalShows(), (std::vector<std::string>{"frmConfigure", "frmConfigure"}));
    EXPECT_TRUE(ui.Problems().empty());
}

TEST_F(OutputControl, ConfigureWithoutTheFileReportsTheErrorToTheHost) {
    // The file has to go before Plugin builds the control on the next line, so neither start-up
    // nor the dialog finds it.
    std::filesystem::remove(folder.ConfigPath());
    EXPECT_EQ(Plugin().OutputConfigure(), 0);
    EXPECT_TRUE(ui.ModalShows().empty());
    ASSERT_EQ(sink.errors.size(), 1u);
    EXPECT_EQ(sink.errors[0].Procedure, "OutputConfigure");
    EXPECT_EQ(sink.errors[0].Number, host::error_number::kFileNotFound);
}

TEST_F(OutputControl, AboutVersionIconAndDevices) {
    Plugin().OutputDisplayAboutBox();
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].prompt,
              "Zent Output Plugin v1.3.42\r\nfor Halvane (http://127.0.0.1:8080)\r\n"
              "See details at: http://127.0.0.1:8080/about/OutputZent.Zent\r\n"
              "Please send any comments to: " + std::string(plugin::kSupportAddress));
    EXPECT_EQ(ui.MessageBoxes()[0].buttons, ui::MsgBoxButtons::OkOnly);
    std::string version;
    EXPECT_EQ(Plugin().OutputGetPluginVersion(version), 1);
    EXPECT_EQ(version, "1.3.42");
    EXPECT_EQ(Plugin().OutputIconFileName(), folder.Path().string() + "/outzent.ico");

    std::vector<host::DeviceRecord> devices(5, host::DeviceRecord{"x", "y"});
    // The result 3 is not the number of devices: the array of five is cut to two blank records.
    EXPECT_EQ(Plugin().OutputGetDevices(devices), 3);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].Name, "");
    host::TextArray stati{"a", "b", "c"};
    EXPECT_EQ(Plugin().OutputQueryAllDeviceStati(stati), 1);
    EXPECT_EQ(stati, (host::TextArray{"", ""}));
    // The filled-in record shows that the two device calls return 1 without changing it.
    host::DeviceRecord device{"kept", "kept"};
    EXPECT_EQ(Plugin().OutputQueryDeviceStatus(device), 1);
    EXPECT_EQ(Plugin().OutputSetDeviceStatus(device), 1);
    EXPECT_EQ(device.Name, "kept");
    // One box is the About text and the other three come from the calls on all states, one state
    // and setting a state, in that order.
    ASSERT_EQ(ui.MessageBoxes().size(), 4u);
    EXPECT_EQ(ui.MessageBoxes()[1].prompt, "Use User Control to Display Infrared Interface Status");
    EXPECT_EQ(ui.MessageBoxes()[2].prompt, "Use User Control to Display Infrared Interface Status");
    EXPECT_EQ(ui.MessageBoxes()[3].prompt, "Use Configuration Menu to set Infrared Interface Status");
}

TEST_F(OutputControl, TerminateReleasesThePortAndAFireStillFindsItsRow) {
    StoreRow({"E1", "x", "", "SONY&Power", true, 0});
    Plugin().OutputInitialise(nullptr);
    EXPECT_EQ(driver.PortInUse(), 3);
    EXPECT_EQ(Plugin().OutputTerminate(), 1);
    EXPECT_EQ(driver.PortInUse(), 0);
    // An item other than 0 shows no dialog but rereads the port's state into the labels.
    Plugin().OutputCallMenuItem(1);
    EXPECT_EQ(Panel().CtlPortStatus.Caption(), "UNAVAILABLE");
    host::HalvaneEvent event;
    event.EventID = "E1";
    // Terminate closes the port but keeps the table, so the row is found and the send is
    // attempted. The result does not say that anything was transmitted.
    EXPECT_EQ(Plugin().OutputFireOutputActions(event), 1);
}

}  // namespace
}  // namespace zent::output::testing
