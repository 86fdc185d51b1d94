// What the host saw, newest last: every input event the input plug-in raised (ID and value),
// every error event of either plug-in (all six error fields), every output event the host
// fired, and the host's own notes (a dialog answered Cancel, a library that did not load).
// Written on the UI thread, read from the server threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "zent/host/ErrorTime.h"
#include "zent/host/HalvaneTypes.h"
#include "zent/hosting/JournalLines.h"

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

    void AddEvent(LogKind kind, const host::HalvaneEvent& event);
    void AddError(LogKind kind, const host::HalvaneError& error);
    void AddFired(const std::string& eventId, const std::string& cause, std::int32_t result);
    void AddNote(const std::string& text, LogPriority priority = LogPriority::Info);

    // Entries whose sequence is above `after`, oldest first.
    std::vector<LogEntry> After(std::uint64_t after) const;
    std::uint64_t LastSequence() const;

    // Called (on the writing thread, outside the lock) after each new entry.
    void SetListener(std::function<void(const LogEntry&)> listener);

private:
    void Add(LogEntry entry);

    host::Clock m_clock;
    std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
    std::uint64_t m_last = 0;
    std::function<void(const LogEntry&)> m_listener;
};

// One line a person reads, for the window's log and the console.
std::string DescribeEntry(const LogEntry& entry);
// The line for the console; for the journal, with the entry's priority and without its time.
std::string ConsoleLine(const LogEntry& entry, bool journal);

// {"last": N, "entries": [{...}, ...]}
std::string LogJson(const std::vector<LogEntry>& entries, std::uint64_t last);

}  // namespace zent::hosting
