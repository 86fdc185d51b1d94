/*
 * Fills a keyed list and a list view with the event rows of the database, and writes single
 * records back. List and view share the key from EventKey, so an event's row can be found again
 * when the event changes. Initialise stores the list view that AddEventMapToListView needs, so it
 * has to come first. Exceptions caught in these methods go through Fail, which records them and
 * tells the event sink, while the caller gets false.
 */
#include "zent/events/colclsZentEvents.h"

#include "zent/events/DataError.h"
#include "zent/events/EventListRow.h"
#include "zent/events/EventTable.h"
#include "zent/ui/Container.h"
#include "zent/ui/UiHost.h"

namespace zent::events {

colclsZentEvents::colclsZentEvents(modData& data, host::IInputEventSink& events,
                                   Deliverable deliverable, Clock clock)
    : m_data(data), m_events(events), m_deliverable(deliverable), m_clock(std::move(clock)) {}

// Throws when there is no Data object, which Initialise and Save turn into Fail and a false result
// in their catch blocks.
Data& colclsZentEvents::CurrentData() const {
    if (!m_data.objData)
        throw DataError(error_number::kObjectNotSet, "There is no Data object for the event database");
    return *m_data.objData;
}

bool colclsZentEvents::Initialise(ui::ListView& listView) {
    try {
        // Set before the query, so it stays set even when the query fails. The list view must
        // outlive its use through this pointer.
        m_listView = &listView;
        Recordset rs;
        // A result other than 1 returns false without going through Fail, so m_lastError keeps its
        // earlier value.
        if (CurrentData().ExecuteSQL(kSelectAllEvents, rs, std::string("Unknown")) != 1) {
            if (m_deliverable == Deliverable::OutputZent)
                listView.Owner().Host().MsgBox(kQueryFailedMessage);
            return false;
        }
        LoadRows(rs);
        rs.Close();
        return true;
    } catch (const std::exception& failure) {
        Fail(".Initialise", failure);
        return false;
    }
}

// Rows loaded before a failing one stay in the keyed list and the list view.
void colclsZentEvents::LoadRows(Recordset& rs) {
    while (!rs.Eof()) {
        auto record = std::make_shared<clsZentEvent>(ReadEventRow(rs));
        m_list.Add(EventKey(record->EventID), record);
        // The result is ignored: an event whose row cannot be shown stays in the keyed list and
        // loading goes on.
        AddEventMapToListView(false, *record);
        rs.MoveNext();
    }
}

bool colclsZentEvents::AddEventMapToListView(bool modify, const clsZentEvent& record) {
    try {
        if (m_listView == nullptr)
            throw DataError(error_number::kObjectNotSet, "There is no list view to show the events in");
        const std::string key = EventKey(record.EventID);
        // With modify the row filed under the key is rewritten; otherwise a new row is added,
        // captioned with the event name.
        ui::ListItem& row = modify ? m_listView->Item(key) : m_listView->AddItem(record.EventName, key);
        WriteEventRow(row, record);
        return true;
    } catch (const std::exception& failure) {
        Fail(".AddEventMapToListView", failure);
        return false;
    }
}

bool colclsZentEvents::Save(std::int32_t mode, const EventRecord& record) {
    try {
        Data& data = CurrentData();
        if (data.CheckConnection() != 1) return false;
        if (!record) throw DataError(error_number::kObjectNotSet, "There is no event record to save");
        const std::string key = EventKey(record->EventID);
        // The row is committed first; a keyed-list failure after it leaves the row stored.
        if (mode == kSaveModify) {
            UpdateEventRow(data.Connection(), *record);
            // The old entry goes first so that the Add below can file the new record under the
            // same key.
            m_list.Remove(key);
        } else {
            InsertEventRow(data.Connection(), *record);
        }
        m_list.Add(key, record);
        return true;
    } catch (const std::exception& failure) {
        Fail(".Save", failure);
        return false;
    }
}

bool colclsZentEvents::Remove(const std::string& key) {
    // An unknown key gives false. The database row and the list view are not touched.
    if (!m_list.Find(key)) return false;
    m_list.Remove(key);
    return true;
}

void colclsZentEvents::Fail(const char* suffix, const std::exception& failure) {
    m_lastError = host::ErrorFromFailure(failure, std::string(kEventTable) + suffix, kEventTable,
                                         m_clock());
    bool blnStopping = false;
    try {
        m_events.TriggerInputErrorCondition(m_lastError, blnStopping);
    } catch (...) {
        // The handler is the control's; what it throws must not escape through us.
    }
}

}  // namespace zent::events
