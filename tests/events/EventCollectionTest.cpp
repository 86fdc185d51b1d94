// The event collection against real database files: loading into the keyed list and the
// list view, saving in both modes, the error path, and lookups.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "EventStoreFixture.h"
#include "zent/events/DataError.h"
#include "zent/events/EventTable.h"
#include "zent/events/colclsZentEvents.h"

namespace zent::events {
namespace {

using testing::FixedTime;
using testing::kFixedTimeText;
using Rows = std::vector<std::vector<std::string>>;

// The description and command are derived from the name, so a test that passes "Lamp" can expect
// "Lamp description" and "NEC&Lamp". Columns derives the same texts, which lets a record made here
// be compared with a stored row.
EventRecord Event(const std::string& id, const std::string& name, bool enabled = false,
                  std::int16_t zone = 0) {
    auto record = std::make_shared<clsZentEvent>();
    record->EventID = id;
    record->EventName = name;
    record->EventDescription = name + " description";
    record->IRCommand = "NEC&" + name;
    record->Enabled = enabled;
    record->Zone = zone;
    return record;
}

// The values stand in the order of the six placeholders that InsertEvent binds. `enabled` is a
// number rather than a bool so that a test can store other values for true, such as -1.
SqlParameters Columns(const std::string& id, const std::string& name, int enabled = 0, int zone = 0) {
    return {id, name, name + " description", "NEC&" + name, enabled, zone};
}

// The fixture creates no database file: a test calls StoreRows first, or leaves it out when the
// missing file is the point. The data object arrives in SetUp, after `events` has been built on
// `data`, so the collection must not need it before its first call.
class EventCollectionTest : public ::testing::Test {
protected:
    void SetUp() override { data.objData = std::make_unique<Data>(folder.Path(), kInputDatabaseFile, FixedTime); }

    std::filesystem::path File() const { return folder.Path() / kInputDatabaseFile; }
    // Rows go in through a connection of their own that lives only as long as this call, and in
    // vector order, which becomes the load order. The strict table throws on a bad row. The loose
    // one accepts it, but can be made only where the file has no such table yet.
    void StoreRows(const std::vector<SqlParameters>& rows, bool loose = false) {
        if (loose)
            testing::MakeLooseEventTable(File());
        else
            testing::MakeEventDatabase(File());
        testing::RawDatabase raw(File());
        for (const auto& row : rows) testing::InsertEvent(raw, row);
    }
    // Opens the file anew on each call, so the result is what was really written and not what the
    // collection or its data object remembers.
    Rows StoredRows() const { return testing::RawDatabase(File()).EventRows(); }
    // Every ID is followed by a space, the last one too, so three records read as "b a c ".
    std::string ListOrder() const {
        std::string ids;
        for (const auto& record : events) ids += record->EventID + " ";
        return ids;
    }
    ui::ListView& View() { return panel->ListView1; }
    // Expects exactly one error since the last clear, so a test that provokes several has to empty
    // sink.errors in between. It also reads LastError from the fixture's `events`, so it does not
    // suit a test that builds a collection of its own.
    void ExpectOneError(const std::string& procedure, std::int32_t number) {
        // Guards the access to errors[0] below. A failed ASSERT leaves only this helper, and the
        // calling test carries on.
        ASSERT_EQ(sink.errors.size(), 1u);
        const host::HalvaneError& error = sink.errors[0].error;
        EXPECT_EQ(error.Procedure, procedure);
        EXPECT_EQ(error.ModuleName, "colclsZentEvents");
        EXPECT_EQ(error.Number, number);
        EXPECT_EQ(error.ErrorTime, kFixedTimeText);
        EXPECT_EQ(error.Detail, "");
        EXPECT_FALSE(error.Description.empty());
        // RaisedError starts with true here, so false can only be the value the collection passed
        // to the sink.
        EXPECT_FALSE(sink.errors[0].blnStopping);
        EXPECT_EQ(events.LastError().Description, error.Description);
    }

    // Members are built from top to bottom and destroyed in reverse. `events` takes `data` and
    // `sink` and therefore comes after them, `panel` needs `ui`, and the folder is deleted only
    // after the data object that works on its file is gone.
    testing::TempFolder folder;
    modData data;
    testing::RecordingSink sink;
    ui::testing::ScriptedUi ui;
    std::unique_ptr<testing::EventPanel> panel = ui::Make<testing::EventPanel>(ui);
    colclsZentEvents events{data, sink, Deliverable::InputZent, FixedTime};
};

// A table without rows is a successful load, not a failure.
TEST_F(EventCollectionTest, EmptyTableLoadsNothing) {
    StoreRows({});
    EXPECT_TRUE(events.Initialise(View()));
    EXPECT_EQ(events.count(), 0);
    EXPECT_EQ(View().ItemCount(), 0);
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(EventCollectionTest, LoadsEveryRowInOrderIntoTheListAndTheView) {
    // The IDs are out of alphabetical order on purpose: "b a c" shows that storage order is kept
    // and nothing is sorted. The -1 in the last row has to load as true, just like the 1 in the
    // first.
    StoreRows({Columns("b", "Lamp", 1, 3), Columns("a", "Fan", 0, 0), Columns("c", "Tv", -1, 8)});
    ASSERT_TRUE(events.Initialise(View()));
    EXPECT_EQ(events.count(), 3);
    EXPECT_EQ(ListOrder(), "b a c ");
    // Positions count from 1, so position 2 is the second row stored.
    EXPECT_EQ(events.Item(2)->EventID, "a");

    const EventRecord lamp = events.Item("EM-b");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(*lamp, (clsZentEvent{"b", "Lamp", "Lamp description", "NEC&Lamp", true, 3}));

    // The row's key is the ID with "EM-" in front, while sub-item 5 holds the bare ID.
    const struct {
        const char* key;
        std::vector<std::string> cells;  // text, sub-items 1 to 5
    } expected[] = {
        {"EM-b", {"Lamp", "Lamp description", "NEC&Lamp", "True", "3", "b"}},
        {"EM-a", {"Fan", "Fan description", "NEC&Fan", "False", "0", "a"}},
        {"EM-c", {"Tv", "Tv description", "NEC&Tv", "True", "8", "c"}},
    };
    ASSERT_EQ(View().ItemCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        const ui::ListItem& row = View().Item(i);
        const auto& want = expected[i - 1];
        EXPECT_EQ(row.Key(), want.key);
        std::vector<std::string> cells{row.Text()};
        for (int s = 1; s <= 5; ++s) cells.push_back(row.SubItem(s));
        EXPECT_EQ(cells, want.cells) << want.key;
    }
    EXPECT_TRUE(sink.errors.empty());
}

struct UnreadableCase {
    Deliverable deliverable;
    std::vector<std::string> messages;
};

class UnreadableDatabaseTest : public EventCollectionTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

// StoreRows is not called, so there is no file to open. The load fails without an error event for
// both deliverables, but OutputZent also shows one message box with the prompt "executesql". The
// last check makes sure that the attempt to open did not create an empty database.
TEST_P(UnreadableDatabaseTest, InitialiseFailsWithoutAnErrorEvent) {
    colclsZentEvents collection(data, sink, GetParam().deliverable, FixedTime);
    EXPECT_FALSE(collection.Initialise(View()));
    EXPECT_TRUE(sink.errors.empty());
    std::vector<std::string> shown;
    for (const auto& box : ui.MessageBoxes()) shown.push_back(box.prompt);
    EXPECT_EQ(shown, GetParam().messages);
    EXPECT_EQ(collection.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

INSTANTIATE_TEST_SUITE_P(Deliverables, UnreadableDatabaseTest,
                         ::testing::Values(UnreadableCase{Deliverable::InputZent, {}},
                                           UnreadableCase{Deliverable::OutputZent, {"executesql"}}),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, where GoogleTest
                             // allows only letters, digits and underscores.
                             return info.param.deliverable == Deliverable::OutputZent ? "OutputZent"
                                                                                      : "InputZent";
                         });

// Here the file opens but the query fails. The failure is kept in the data object, whose Detail
// holds the statement that was run, and the sink hears nothing of it.
TEST_F(EventCollectionTest, MissingTableFailsInitialiseWithoutAnErrorEvent) {
    testing::RawDatabase(File()).Execute("create table other (x)");
    EXPECT_FALSE(events.Initialise(View()));
    EXPECT_TRUE(sink.errors.empty());
    EXPECT_EQ(data.objData->ErrorDetails().Detail, "select * from colclsZentEvents");
}

// Rows are taken over one at a time, so a bad second row leaves the first in both the list and the
// view, and the good third row is never reached. Unlike a failed query, a bad row does raise an
// error event.
TEST_F(EventCollectionTest, BadRowEndsTheLoadThereAndKeepsEarlierRows) {
    // The real table would refuse these rows, hence the loose one. A second "a" collides on the
    // key "EM-a", and zone 40000 is above 32767, the largest 16-bit value.
    const struct {
        const char* what;
        SqlParameters badRow;
        std::int32_t number;
    } cases[] = {
        {"duplicate ID", Columns("a", "Again"), error_number::kDuplicateKey},
        {"Null name", {"b", SqlValue(), "", "NEC&x", 0, 0}, error_number::kInvalidUseOfNull},
        {"zone too big", Columns("b", "Big", 0, 40000), error_number::kOverflow},
        {"enabled not yes/no", {"b", "Odd", "", "NEC&x", "maybe", 0}, error_number::kTypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The loose table is made with a plain create, which would fail on the file left by the
        // case before.
        std::filesystem::remove(File());
        StoreRows({Columns("a", "Lamp"), c.badRow, Columns("c", "Tv")}, /*loose=*/true);
        sink.errors.clear();
        View().ClearItems();
        // A new collection starts with an empty list. The view is shared between the cases and is
        // cleared above, or its old "EM-a" row would still be there.
        colclsZentEvents collection(data, sink, Deliverable::InputZent, FixedTime);

        EXPECT_FALSE(collection.Initialise(View()));
        EXPECT_EQ(collection.count(), 1);
        EXPECT_NE(collection.Item("EM-a"), nullptr);
        EXPECT_EQ(View().ItemCount(), 1);
        ASSERT_EQ(sink.errors.size(), 1u);
        EXPECT_EQ(sink.errors[0].error.Procedure, "colclsZentEvents.Initialise");
        EXPECT_EQ(sink.errors[0].error.Number, c.number);
        EXPECT_EQ(sink.errors[0].error.ErrorTime, kFixedTimeText);
        EXPECT_FALSE(sink.errors[0].blnStopping);
        // The data object is shared too. Closing it makes the next case open the newly made file
        // instead of staying on the deleted one.
        data.objData->CloseConnection();
    }
}

// Initialise does not empty the list first. The second call meets "EM-a" again at its first row
// and stops there, so both the list and the view keep their two entries.
TEST_F(EventCollectionTest, SecondInitialiseFailsAtTheFirstDuplicateKey) {
    StoreRows({Columns("a", "Lamp"), Columns("b", "Fan")});
    ASSERT_TRUE(events.Initialise(View()));
    EXPECT_FALSE(events.Initialise(View()));
    EXPECT_EQ(events.count(), 2);
    EXPECT_EQ(View().ItemCount(), 2);
    ExpectOneError("colclsZentEvents.Initialise", error_number::kDuplicateKey);
}

// The list holds the very object the caller passed in, not a copy, so a later change through the
// caller's pointer shows up in the list as well.
TEST_F(EventCollectionTest, AddStoresTheRowAndListsTheCallersObject) {
    StoreRows({});
    ASSERT_TRUE(events.Initialise(View()));
    const EventRecord lamp = Event("x", "Lamp", true, 2);
    ASSERT_TRUE(events.Add(lamp));

    EXPECT_EQ(StoredRows(), (Rows{{"x", "Lamp", "Lamp description", "NEC&Lamp", "1", "2"}}));
    EXPECT_EQ(events.Item("EM-x"), lamp);
    lamp->EventName = "Changed";
    EXPECT_EQ(events.Item("EM-x")->EventName, "Changed");
    EXPECT_EQ(View().ItemCount(), 0);  // the callers refresh their rows themselves
    EXPECT_TRUE(sink.errors.empty());
}

// Mode 0 inserts, and the database refuses the row before the list is changed, so the object
// already listed stays. The error carries SQLite's own constraint code instead of one from
// error_number.
TEST_F(EventCollectionTest, AddOfAStoredIDFailsAtTheDatabase) {
    StoreRows({Columns("x", "Lamp", 1, 2)});
    ASSERT_TRUE(events.Initialise(View()));
    const EventRecord listed = events.Item("EM-x");

    EXPECT_FALSE(events.Save(0, Event("x", "Other")));
    ExpectOneError("colclsZentEvents.Save", SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_NE(sink.errors[0].error.Description.find("\"x\" is already stored"), std::string::npos);
    EXPECT_EQ(StoredRows(), (Rows{{"x", "Lamp", "Lamp description", "NEC&Lamp", "1", "2"}}));
    EXPECT_EQ(events.Item("EM-x"), listed);
}

// The old object is taken out of the list and the new one appended, which turns "a b c" into "a c
// b". The table row is updated in place and therefore stays second in storage order.
TEST_F(EventCollectionTest, ModifyReplacesTheListedObjectAndMovesItToTheEnd) {
    StoreRows({Columns("a", "Lamp"), Columns("b", "Fan"), Columns("c", "Tv")});
    ASSERT_TRUE(events.Initialise(View()));
    const EventRecord fan = Event("b", "Ceiling fan", true, 5);

    ASSERT_TRUE(events.Update(fan));
    EXPECT_EQ(events.count(), 3);
    EXPECT_EQ(ListOrder(), "a c b ");
    EXPECT_EQ(events.Item("EM-b"), fan);
    EXPECT_EQ(StoredRows()[1], (std::vector<std::string>{"b", "Ceiling fan", "Ceiling fan description",
                                                         "NEC&Ceiling fan", "1", "5"}));
    EXPECT_EQ(View().Item("EM-b").Text(), "Fan");  // Save leaves the view alone
}

// An update that matches no row is no SQL error, so the missing row has to be noticed from the
// number of rows changed. The list is left alone in that case.
TEST_F(EventCollectionTest, ModifyOfAMissingRowFailsAndListsNothing) {
    StoreRows({Columns("a", "Lamp")});
    ASSERT_TRUE(events.Initialise(View()));
    ASSERT_TRUE(events.Update(Event("a", "Desk lamp")));  // the row count of this one is not reused
    EXPECT_FALSE(events.Save(kSaveModify, Event("z", "Ghost")));
    ExpectOneError("colclsZentEvents.Save", error_number::kNoCurrentRecord);
    EXPECT_EQ(events.Item("EM-z"), nullptr);
    EXPECT_EQ(StoredRows().size(), 1u);
}

// The database is written before the list is touched. The list has no "EM-a" to replace, so Save
// reports an error and returns false, yet the new name stays in the table. A false result
// therefore does not prove that nothing was stored.
TEST_F(EventCollectionTest, ModifyOfAnUnlistedEventKeepsTheWrittenRow) {
    StoreRows({Columns("a", "Lamp")});  // stored, but never loaded into this collection
    EXPECT_FALSE(events.Update(Event("a", "Desk lamp", true, 1)));
    ExpectOneError("colclsZentEvents.Save", error_number::kInvalidArgument);
    EXPECT_EQ(StoredRows()[0][1], "Desk lamp");
    EXPECT_EQ(events.count(), 0);
}

TEST_F(EventCollectionTest, SaveWithoutAConnectionFailsSilentlyAndLeavesTheList) {
    StoreRows({Columns("a", "Lamp"), Columns("x", "Fan")});
    ASSERT_TRUE(events.Initialise(View()));
    const EventRecord listed = events.Item("EM-a");
    // The connection has to be closed before the file is deleted, because an open one could go on
    // using the deleted file and the saves would not fail.
    ASSERT_EQ(data.objData->CloseConnection(), 1);
    std::filesystem::remove(File());  // the reopen now fails

    for (std::int32_t mode : {0, kSaveModify}) {
        EXPECT_FALSE(events.Save(mode, Event("a", "Desk lamp"))) << mode;
    }
    EXPECT_TRUE(sink.errors.empty());
    EXPECT_EQ(ListOrder(), "a x ");
    EXPECT_EQ(events.Item("EM-a"), listed);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

// Each step takes away one object a method depends on: the record, the list view, then the data
// object. The errors are cleared in between because ExpectOneError accepts exactly one.
TEST_F(EventCollectionTest, MissingObjectsAreReportedNotCrashedOn) {
    StoreRows({});
    EXPECT_FALSE(events.Save(0, nullptr));
    ExpectOneError("colclsZentEvents.Save", error_number::kObjectNotSet);
    sink.errors.clear();
    // The view is handed over by Initialise, which has not been called yet at this point.
    EXPECT_FALSE(events.AddEventMapToListView(false, *Event("x", "Lamp")));  // no list view yet
    ExpectOneError("colclsZentEvents.AddEventMapToListView", error_number::kObjectNotSet);
    sink.errors.clear();
    data.objData.reset();
    EXPECT_FALSE(events.Initialise(View()));
    ExpectOneError("colclsZentEvents.Initialise", error_number::kObjectNotSet);
}

// The collection looks up objData at each call, so swapping the object redirects the next save.
// The second Add uses the same ID and succeeds, which also shows that the failed one left no
// "EM-x" in the list.
TEST_F(EventCollectionTest, UsesWhicheverDataObjectThePluginHoldsNow) {
    StoreRows({});
    testing::TempFolder elsewhere;
    data.objData = std::make_unique<Data>(elsewhere.Path(), kInputDatabaseFile, FixedTime);
    EXPECT_FALSE(events.Add(Event("x", "Lamp")));  // no database in that folder
    data.objData = std::make_unique<Data>(folder.Path(), kInputDatabaseFile, FixedTime);
    EXPECT_TRUE(events.Add(Event("x", "Lamp")));
    EXPECT_EQ(StoredRows().size(), 1u);
}

// Keys match exactly: the bare ID "a" and "EM-A" in capitals both miss. With one record listed, 1
// is the only valid position. A miss gives a null pointer and no error event.
TEST_F(EventCollectionTest, ItemOfAnUnknownKeyOrPositionIsNoneAndRaisesNothing) {
    StoreRows({Columns("a", "Lamp")});
    ASSERT_TRUE(events.Initialise(View()));
    for (const char* key : {"EM-b", "a", "EM-A", "", "EM-"}) EXPECT_EQ(events.Item(std::string(key)), nullptr) << key;
    for (std::int32_t position : {0, -1, 2}) EXPECT_EQ(events.Item(position), nullptr) << position;
    EXPECT_TRUE(sink.errors.empty());
}

// With true, the method looks up the row by the record's key and overwrites its cells, so the view
// still has one row. If the view has no such row, the call fails instead of adding one.
TEST_F(EventCollectionTest, RowOfTheViewIsRewrittenOrReportedMissing) {
    StoreRows({Columns("a", "Lamp", 0, 0)});
    ASSERT_TRUE(events.Initialise(View()));
    const EventRecord lamp = Event("a", "Desk lamp", true, 4);
    ASSERT_TRUE(events.AddEventMapToListView(true, *lamp));
    EXPECT_EQ(View().ItemCount(), 1);
    EXPECT_EQ(View().Item("EM-a").Text(), "Desk lamp");
    EXPECT_EQ(View().Item("EM-a").SubItem(3), "True");
    EXPECT_EQ(View().Item("EM-a").SubItem(4), "4");

    EXPECT_FALSE(events.AddEventMapToListView(true, *Event("zz", "Ghost")));
    ExpectOneError("colclsZentEvents.AddEventMapToListView", error_number::kInvalidArgument);
}

// Only the list shrinks, and both rows remain in the table. Removing a key that is already gone
// returns false but raises no error event, unlike Save or AddEventMapToListView when they fail.
TEST_F(EventCollectionTest, RemoveTakesTheRecordOutOfTheListOnly) {
    StoreRows({Columns("a", "Lamp"), Columns("b", "Fan")});
    ASSERT_TRUE(events.Initialise(View()));
    EXPECT_TRUE(events.Remove("EM-a"));
    EXPECT_FALSE(events.Remove("EM-a"));
    EXPECT_EQ(ListOrder(), "b ");
    EXPECT_EQ(StoredRows().size(), 2u);
    EXPECT_TRUE(sink.errors.empty());
}

TEST_F(EventCollectionTest, HostileLookingIDIsStoredFoundAndDeletedExactly) {
    // The quote comes right after the letter a. Were the ID pasted into the SQL text, its literal
    // would end there and the statement could hit the row "a", which is stored below for that
    // reason.
    const std::string id = "a'b\"; DROP TABLE colclsZentEvents; --";
    StoreRows({Columns("keep", "Lamp"), Columns("a", "Near miss")});
    ASSERT_TRUE(events.Initialise(View()));
    ASSERT_TRUE(events.Add(Event(id, "Odd")));
    ASSERT_TRUE(events.Update(Event(id, "Odd", true, 6)));

    // A second data object and collection read the ID back from the file, so the check does not
    // rest on the record the first collection still holds.
    modData fresh;
    fresh.objData = std::make_unique<Data>(folder.Path(), kInputDatabaseFile, FixedTime);
    colclsZentEvents reloaded(fresh, sink, Deliverable::InputZent, FixedTime);
    // The fixture's view already has rows with these keys, so the reloaded collection gets a view
    // of its own.
    auto otherPanel = ui::Make<testing::EventPanel>(ui);
    ASSERT_TRUE(reloaded.Initialise(otherPanel->ListView1));
    const EventRecord found = reloaded.Item("EM-" + id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->EventID, id);
    EXPECT_EQ(found->Zone, 6);
    EXPECT_EQ(otherPanel->ListView1.Item("EM-" + id).SubItem(5), id);

    EXPECT_EQ(DeleteEventRow(fresh.objData->Connection(), id), 1);
    testing::RawDatabase raw(File());
    ASSERT_TRUE(raw.HasEventTable());
    EXPECT_EQ(raw.EventRows(), (Rows{{"keep", "Lamp", "Lamp description", "NEC&Lamp", "0", "0"},
                                     {"a", "Near miss", "Near miss description", "NEC&Near miss", "0", "0"}}));
    EXPECT_TRUE(sink.errors.empty());
}

}  // namespace
}  // namespace zent::events
