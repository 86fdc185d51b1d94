// The event mappings of one plug-in: the in-memory mirror of the table colclsZentEvents,
// kept in a keyed list (key "EM-" + EventID), and the source of the status panel's rows.
//
// Every operation that touches the database or the list view stops at its first failure,
// keeps a fresh HalvaneError (ModuleName and Procedure "colclsZentEvents" + ".Save" etc.,
// ErrorTime "dd-mmm-yyyy hh:mm:ss"), raises TriggerInputErrorCondition with blnStopping
// false, and returns false. Work done before the failure stays done.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zent/events/DataError.h"
#include "zent/events/KeyedEventList.h"
#include "zent/events/clsZentEvent.h"
#include "zent/events/modData.h"
#include "zent/host/EventSinks.h"
#include "zent/host/HalvaneTypes.h"
#include "zent/ui/ListView.h"

namespace zent::events {

// The two plug-ins use the collection alike, except that the output plug-in tells the
// person with a message box when the stored events cannot be read.
enum class Deliverable { InputZent, OutputZent };

inline constexpr std::int32_t kSaveModify = 1;  // any other mode adds
inline constexpr const char* kQueryFailedMessage = "executesql";

class colclsZentEvents {
public:
    colclsZentEvents(modData& data, host::IInputEventSink& events, Deliverable deliverable,
                     Clock clock = LocalNow);
    colclsZentEvents(const colclsZentEvents&) = delete;
    colclsZentEvents& operator=(const colclsZentEvents&) = delete;

    // Keeps the list view and loads every stored event into the keyed list and the view.
    // A database that cannot be read returns false without an error event.
    bool Initialise(ui::ListView& listView);
    // Writes the record to the database (mode 1 rewrites its row, others append one) and
    // then lists the caller's record under its key (mode 1 replaces the listed one, which
    // moves it to the end). A connection that cannot be made returns false without an
    // error event. The list view is left to the caller.
    bool Save(std::int32_t mode, const EventRecord& record);
    // Adds the record's row to the list view, or with modify rewrites its row.
    bool AddEventMapToListView(bool modify, const clsZentEvent& record);
    bool Update(const EventRecord& objNewMember) { return Save(kSaveModify, objNewMember); }
    bool Add(const EventRecord& objNewMember) { return Save(0, objNewMember); }
    // Removes the record under a key from the keyed list only (the caller deletes the row
    // and the table row); false when the key is not listed. Raises no error event.
    bool Remove(const std::string& key);

    // The record under a key or a 1-based position; nullptr, and no event, when absent.
    EventRecord Item(const std::string& key) const { return m_list.Find(key); }
    EventRecord Item(std::int32_t position) const { return m_list.At(position); }
    std::int32_t count() const { return static_cast<std::int32_t>(m_list.Count()); }

    // Iteration over the records in list order.
    class Iterator {
    public:
        using Base = std::vector<KeyedEventList::Entry>::const_iterator;
        explicit Iterator(Base at) : m_at(at) {}
        const EventRecord& operator*() const { return m_at->record; }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Base m_at;
    };
    Iterator begin() const { return Iterator(m_list.Entries().begin()); }
    Iterator end() const { return Iterator(m_list.Entries().end()); }

    // The last failure; blank until one happens.
    const host::HalvaneError& LastError() const { return m_lastError; }

private:
    void Fail(const char* suffix, const std::exception& failure);
    Data& CurrentData() const;
    void LoadRows(Recordset& rs);

    modData& m_data;
    host::IInputEventSink& m_events;
    Deliverable m_deliverable;
    Clock m_clock;
    ui::ListView* m_listView = nullptr;
    KeyedEventList m_list;
    host::HalvaneError m_lastError;
};

}  // namespace zent::events
