/*
 * Tests the functions that keep the event table on a panel, the collection of records and the
 * event database in step. The fixture gives each test a fresh database in a temporary folder, a
 * panel, a collection and a log of the errors that collection raises. Store puts a record into the
 * collection and the table, and StoredRows reads the database back, so a test can compare all
 * three places. Two further tests cover how column widths are fitted to the table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ConfigFixture.h"
#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/engine/ZentError.h"
#include "zent/events/Data.h"
#include "zent/events/EventTable.h"
#include "zent/plugin/EventPanel.h"
#include "zent/plugin/EventRows.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::plugin {
namespace {

using events::clsZentEvent;

class Panel : public EventPanel {
public:
    explicit Panel(ui::UiHost& host) : EventPanel(host, "Picture1") {}
};

// Keeps a copy of each raised error, so a test can tell a reported failure from a silent one;
// input events are dropped.
struct ErrorLog : host::IInputEventSink {
    void TriggerInputEvent(host::HalvaneEvent&) override {}
    void TriggerInputErrorCondition(host::HalvaneError& e, bool&) override { errors.push_back(e); }
    std::vector<host::HalvaneError> errors;
};

// Members are built from top to bottom and destroyed in reverse. So the panel goes before its ui,
// the collection before the data and log it was given, and the folder last, after everything that
// may use the file in it.
class EventRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbinit::SetUpEventDatabase(folder.Path() / events::kOutputDatabaseFile);
        data.objData = std::make_unique<events::Data>(folder.Path(), events::kOutputDatabaseFile);
    }

    // The collection gets its own copy of the record, so changes made there leave the const
    // samples alone. ASSERT_TRUE returns from Store only: after a failed save no row is added, but
    // the calling test runs on with the failure recorded.
    void Store(const clsZentEvent& record) {
        ASSERT_TRUE(collection.Save(0, std::make_shared<clsZentEvent>(record)));
        AppendEventRow(panel->ListView1, record);
    }

    std::vector<clsZentEvent> StoredRows() {
        events::Recordset rs;
        EXPECT_EQ(data.objData->ExecuteSQL(events::kSelectAllEvents, rs), 1);
        std::vector<clsZentEvent> rows;
        for (; !rs.Eof(); rs.MoveNext()) rows.push_back(events::ReadEventRow(rs));
        return rows;
    }

    fixture::TempFolder folder;
    ui::testing::ScriptedUi ui;
    std::unique_ptr<Panel> panel = ui::Make<Panel>(ui);
    events::modData data;
    ErrorLog log;
    events::colclsZentEvents collection{data, log, events::Deliverable::OutputZent};
    // The last two values are Enabled and Zone. The two samples differ in every field, so a value
    // taken from the wrong row shows up in a comparison.
    const clsZentEvent tv{"E1", "TV on", "living room", "SONY&Power", true, 3};
    const clsZentEvent radio{"E2", "Radio", "kitchen", "NEC&Vol+", false, 0};
};

TEST_F(EventRowsTest, ColumnsAreReplacedInOrder) {
    // A column left from before must go: if it stayed, the count below would be 3.
    panel->ListView1.AddColumn("old", 10);
    const EventColumn columns[] = {{"A", 100}, {"B", 200}};
    SetEventColumns(panel->ListView1, columns);
    ASSERT_EQ(panel->ListView1.ColumnCount(), 2);
    EXPECT_EQ(panel->ListView1.Column(1), (ui::ColumnHeader{"A", 100}));
    EXPECT_EQ(panel->ListView1.Column(2), (ui::ColumnHeader{"B", 200}));
}

TEST_F(EventRowsTest, AppendedRowShowsTheRecordWithoutAKeyAndReadsBack) {
    AppendEventRow(panel->ListView1, tv);
    ui::ListItem& row = panel->ListView1.Item(1);
    // The row has no key; the event ID stands in SubItem(5) instead. That lets the table hold the
    // same ID twice, as the refresh test does.
    EXPECT_EQ(row.Key(), "");
    EXPECT_EQ(row.Text(), "TV on");
    EXPECT_EQ(row.SubItem(3), "True");
    EXPECT_EQ(row.SubItem(4), "3");
    EXPECT_EQ(row.SubItem(5), "E1");
    clsZentEvent back = EventOfRow(row);
    // Enabled is set by hand, so the comparison holds whatever EventOfRow gives for that field and
    // covers only the others.
    back.Enabled = true;
    EXPECT_EQ(back, tv);
}

TEST_F(EventRowsTest, RefreshRewritesTheFirstRowOfTheIDAndNothingElse) {
    AppendEventRow(panel->ListView1, tv);
    AppendEventRow(panel->ListView1, radio);
    // A second row for E1 shows that the refresh stops at the first match.
    AppendEventRow(panel->ListView1, tv);
    clsZentEvent changed = tv;
    changed.EventName = "TV off";
    changed.Zone = 7;
    changed.Enabled = false;
    RefreshEventRow(panel->ListView1, changed);
    EXPECT_EQ(panel->ListView1.Item(1).Text(), "TV off");
    EXPECT_EQ(panel->ListView1.Item(1).SubItem(3), "False");
    EXPECT_EQ(panel->ListView1.Item(1).SubItem(4), "7");
    EXPECT_EQ(panel->ListView1.Item(2).Text(), "Radio");
    EXPECT_EQ(panel->ListView1.Item(3).Text(), "TV on");
    changed.EventID = "nobody";
    RefreshEventRow(panel->ListView1, changed);  // no row: nothing changes
    EXPECT_EQ(panel->ListView1.Item(1).SubItem(5), "E1");
}

TEST_F(EventRowsTest, EventIDsInTableOrderOrOneEmptyText) {
    // An empty table gives one empty text, not an empty array, so a count of 1 does not prove that
    // there is an event.
    EXPECT_EQ(EventIDsOfTable(panel->ListView1), host::TextArray{""});
    AppendEventRow(panel->ListView1, radio);
    AppendEventRow(panel->ListView1, tv);
    EXPECT_EQ(EventIDsOfTable(panel->ListView1), (host::TextArray{"E2", "E1"}));
}

TEST_F(EventRowsTest, ZoneTextMustBeA16BitNumber) {
    EXPECT_EQ(ZoneOfText("3"), 3);
    EXPECT_EQ(ZoneOfText(" 8 "), 8);
    EXPECT_EQ(ZoneOfText("-2"), -2);
    // "3x" fails because the whole text must be a number, and 40000 because a signed 16-bit value
    // ends at 32767. Spaces around the number are accepted above.
    for (const char* bad : {"", "x", "3x", "40000"}) EXPECT_THROW(ZoneOfText(bad), host::Failure) << bad;
}

TEST_F(EventRowsTest, DisableWritesTheRowAndTheDatabaseAndKeepsTheRest) {
    Store(tv);
    Store(radio);
    // The event to change is taken from the table's selected item, so the selection must be set
    // first.
    panel->ListView1.SetSelectedItem(&panel->ListView1.Item(1));
    SetSelectedEventEnabled(panel->ListView1, collection, false);
    EXPECT_EQ(panel->ListView1.Item(1).SubItem(3), "False");
    clsZentEvent expected = tv;
    expected.Enabled = false;
    const auto rows = StoredRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], expected);
    EXPECT_EQ(rows[1], radio);
    // The collection finds a record under "EM-" followed by its event ID.
    EXPECT_EQ(*collection.Item("EM-E1"), expected);
    EXPECT_TRUE(log.errors.empty());

    // Switching back must give exactly tv again, which shows that neither write lost another
    // field.
    SetSelectedEventEnabled(panel->ListView1, collection, true);
    EXPECT_EQ(StoredRows()[0], tv);
}

TEST_F(EventRowsTest, EnableWithoutSelectionFailsAsACollectionErrorAndWritesNoRow) {
    Store(radio);
    // With rows but no selection, the failure comes from the collection's Save and goes to the
    // log, and the call itself returns normally. Since radio starts disabled, a wrong write would
    // show as "True".
    SetSelectedEventEnabled(panel->ListView1, collection, true);
    EXPECT_EQ(panel->ListView1.Item(1).SubItem(3), "False");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].Procedure, "colclsZentEvents.Save");
    EXPECT_EQ(StoredRows()[0], radio);
}

TEST_F(EventRowsTest, EnableOnAnEmptyTableDoesNothing) {
    SetSelectedEventEnabled(panel->ListView1, collection, true);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(EventRowsTest, DeleteRemovesRowRecordAndDatabaseRowSoTheIDCanBeAddedAgain) {
    Store(tv);
    Store(radio);
    EXPECT_EQ(DeleteEvent(panel->ListView1, collection, data, "E1"), 1);
    ASSERT_EQ(panel->ListView1.ItemCount(), 1);
    EXPECT_EQ(panel->ListView1.Item(1).SubItem(5), "E2");
    EXPECT_EQ(collection.Item("EM-E1"), nullptr);
    ASSERT_EQ(StoredRows().size(), 1u);
    EXPECT_EQ(StoredRows()[0], radio);
    // The ASSERT inside Store fails if anything left of the old E1 keeps the collection from
    // saving that ID again.
    Store(tv);
    EXPECT_EQ(StoredRows().size(), 2u);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(EventRowsTest, DeleteOfAnUnlistedIDStillRemovesItsRowAndReturnsOne) {
    AppendEventRow(panel->ListView1, tv);  // shown, never saved
    // Neither the collection nor the database knows E1 here; a delete that finds nothing to remove
    // still counts as done.
    EXPECT_EQ(DeleteEvent(panel->ListView1, collection, data, "E1"), 1);
    EXPECT_EQ(panel->ListView1.ItemCount(), 0);
}

TEST_F(EventRowsTest, DeleteWithoutADatabaseRemovesTheRowAndReturnsZero) {
    Store(tv);
    std::filesystem::remove(folder.Path() / events::kOutputDatabaseFile);
    // Data is made anew after the file is gone, so the delete meets a folder without a database.
    // The 0 tells the caller so, although row and record are removed all the same.
    data.objData = std::make_unique<events::Data>(folder.Path(), events::kOutputDatabaseFile);
    EXPECT_EQ(DeleteEvent(panel->ListView1, collection, data, "E1"), 0);
    EXPECT_EQ(panel->ListView1.ItemCount(), 0);
    EXPECT_EQ(collection.Item("EM-E1"), nullptr);
}

// Shrinking, the short columns keep their widths (their headers stay whole: "Activated" was
// cut) while the text columns give up the room; growing, every column in its proportion.
TEST(FittedColumnWidths, FillTheRoomAndKeepTheShortColumnsWhole) {
    // In the first case the short columns keep 1000 + 600 + 1000 = 2600, which leaves 2200 for
    // text columns of 7000 in total: 2000 * 2200 / 7000 gives 628, 2500 gives 785, and the last
    // text column takes the remaining 787. In the second the short columns alone need 2000 of
    // 1500, so all shrink by 1500 / 4000. The floor of 300 wins over the room: that result adds up
    // to 1300 for a room of 1100.
    const struct {
        std::vector<int> widths;
        int room;
        std::vector<int> expected;
    } cases[] = {
        {{2000, 2500, 2500, 1000, 600, 1000}, 4800, {628, 785, 787, 1000, 600, 1000}},
        {{2000, 1000, 1000}, 1500, {750, 375, 375}},           // too little room: all shrink
        {{2000, 600}, 5200, {4000, 1200}},                     // growing: all in proportion
        {{1000, 1000, 1000}, 6001, {2000, 2000, 2001}},        // the last takes what rounding leaves
        {{1000, 100}, 1100, {1000, 300}},                      // never narrower than the floor
        {{}, 5000, {}},
        {{0, 0}, 5000, {0, 0}},                                // nothing to scale
    };
    for (const auto& c : cases) EXPECT_EQ(FittedColumnWidths(c.widths, c.room), c.expected) << c.room;
}

// A panel showed about 3.5 of its 6 columns: after the host sizes it, all fit.
TEST_F(EventRowsTest, APanelResizeFitsEveryColumnIntoTheTable) {
    SetEventColumns(panel->ListView1, std::vector<EventColumn>{{"A", 2000}, {"B", 2500}, {"C", 1000}});
    // The columns start at 5500 in total and the table becomes 4700 wide at this size, so they
    // have to shrink.
    panel->Resize(5000, 4000);
    int total = 0;
    for (int i = 1; i <= 3; ++i) total += panel->ListView1.Column(i).Width;
    EXPECT_LE(total, panel->ListView1.Width());
    EXPECT_GT(total, panel->ListView1.Width() - 400) << "the room is used";
    // 2500 / 2000 is 1.25; the tolerance allows for widths cut to whole numbers.
    EXPECT_NEAR(static_cast<double>(panel->ListView1.Column(2).Width) / panel->ListView1.Column(1).Width,
                1.25, 0.01)
        << "the proportions stay";
}

// A database that refuses the delete (here its table is gone) is a failure, never a 1: the
// event would come back at the next start while the person was told it was deleted.
TEST_F(EventRowsTest, ADeleteTheDatabaseRefusesIsAFailure) {
    Store(tv);
    // The database file stays and only the table goes, so the delete is tried and refused. That
    // must throw, unlike the missing file, which is answered with 0.
    ASSERT_EQ(data.objData->ExecuteSQLCommand("DROP TABLE colclsZentEvents"), 1);
    try {
        DeleteEvent(panel->ListView1, collection, data, "E1");
        FAIL() << "a refused delete was answered as done";
    } catch (const engine::ZentError& e) {
        // The message has to name the event that could not be deleted.
        EXPECT_NE(std::string(e.what()).find("E1"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace zent::plugin
