// What the host saw, newest last: every input event the input plug-in raised (ID and value),
// every error event of either plug-in (all six error fields), every output event the host
// fired, and the host's own notes (a dialog answered Cancel, a library that did not load,
// a plug-in's state, a configuration change, a send). Written on the UI thread, read from
// the server threads.
//
// In the host the log is a subscriber of the event bus (Follow): it keeps what the bus
// carries, except the received commands, which come many a second while a key is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zent/host/ErrorTime.h"
#include "zent/host/HalvaneTypes.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/bus/JournalLines.h"

namespace zent::hosting {

enum class LogKind {
    InputEvent,   // TriggerInputEvent
    InputError,   // TriggerInputErrorCondition
    OutputEvent,  // TriggerOutputEvent raised by the output plug-in
    OutputError,  // TriggerOutputErrorCondition
    OutputFired,  // the host fired an output event (OutputFireOutputActions)
    HostNote,     // the host's own remark
};

const char* LogKindName(LogKind kind);

struct LogEntry {
    std::uint64_t Sequence = 0;  // 1, 2, 3, ... in the order things happened
    std::string Time;            // "dd-mmm-yyyy hh:mm:ss"
    LogKind Kind = LogKind::HostNote;
    std::string EventID;
    std::string Value;           // the event's value, the fired result, or the note
    host::HalvaneError Error;    // error kinds only
    LogPriority Priority = LogPriority::Info;  // errors, failed fires and troubles stand out
};

class EventLog {
public:
    // Keeps the newest `capacity` entries; the sequence numbers go on counting.
    explicit EventLog(host::Clock clock = host::LocalNow, std::size_t capacity = 10'000);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // From now on the log follows bus: what is published there becomes an entry at once, on
    // the publishing thread, stamped with the bus's time; the Add members publish there. Call
    // once, before anything is added.
    void Follow(EventBus& bus);
    // Entries the bus dropped before the log read them (its queue was full).
    std::uint64_t Missed() const;

    void AddEvent(LogKind kind, const host::HalvaneEvent& event);
    void AddError(LogKind kind, const host::HalvaneError& error);
    void AddFired(const std::string& eventId, const std::string& cause, std::int32_t result);
    void AddNote(const std::string& text, LogPriority priority = LogPriority::Info);

    // Entries whose sequence is above `after`, oldest first.
    std::vector<LogEntry> After(std::uint64_t after) const;
    std::uint64_t LastSequence() const;

    // Keeps the newest capacity entries from now on (at least 1); a smaller one lets the
    // oldest go at once.
    void SetCapacity(std::size_t capacity);

    // Called (on the writing thread, outside the lock) after each new entry.
    void SetListener(std::function<void(const LogEntry&)> listener);

private:
    struct Follower;

    // Published when following, else kept with the log's own clock.
    void Add(BusEntry entry);
    void Keep(LogEntry entry);
    void DropOldest();  // under the lock
    void Drain(BusSubscription& subscription);

    host::Clock m_clock;
    std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::deque<LogEntry> m_entries;  // the oldest goes first once full
    std::uint64_t m_last = 0;
    std::function<void(const LogEntry&)> m_listener;
    EventBus* m_bus = nullptr;
    std::shared_ptr<Follower> m_follower;
    std::uint64_t m_missed = 0;
};

// The log's kind for a bus entry's; nothing for the kinds the log leaves out.
std::optional<LogKind> LogKindOf(BusKind kind);

// One line a person reads, for the window's log and the console.
std::string DescribeEntry(const LogEntry& entry);
// The line for the console; for the journal, with the entry's priority and without its time.
std::string ConsoleLine(const LogEntry& entry, bool journal);

// {"last": N, "entries": [{...}, ...]}
std::string LogJson(const std::vector<LogEntry>& entries, std::uint64_t last);

}  // namespace zent::hosting
