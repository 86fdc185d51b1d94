/*
 * Keeps a bounded, numbered list of log entries and tells one listener of each new one. Before
 * Follow, the Add members store straight into the list; after it they publish on the bus, whose
 * wake calls Drain on the publishing thread, and Drain converts the queued entries and keeps them.
 * Two locks are involved: the follower's guards the link between bus and log, and the log's own
 * guards the entries and counters.
 */
#include "zent/hosting/bus/EventLog.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "zent/hosting/bus/BusEntries.h"

namespace zent::hosting {

// The names equal BusKindName's for the same kinds, so the log's JSON and the live stream agree.
const char* LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::InputEvent: return "input-event";
        case LogKind::InputError: return "input-error";
        case LogKind::OutputEvent: return "output-event";
        case LogKind::OutputError: return "output-error";
        case LogKind::OutputFired: return "output-fired";
        case LogKind::HostNote: return "host";
    }
    return "host";
}

namespace {

// What the log reads from the bus: a queue well above what one turn of the UI thread
// publishes, since the log drains it as each entry is published.
constexpr std::size_t kFollowQueue = 4096;

// LogKindOf undoes this mapping, but not the other way round: it folds several bus kinds into
// HostNote.
BusKind BusKindOf(LogKind kind) {
    switch (kind) {
        case LogKind::InputEvent: return BusKind::InputEvent;
        case LogKind::InputError: return BusKind::InputError;
        case LogKind::OutputEvent: return BusKind::OutputEvent;
        case LogKind::OutputError: return BusKind::OutputError;
        case LogKind::OutputFired: return BusKind::OutputFired;
        case LogKind::HostNote: break;
    }
    return BusKind::HostNote;
}

// The bus's sequence is left behind on purpose: Keep gives the log's own number, which has no gaps
// for kinds the log skips.
LogEntry LogEntryOf(const BusEntry& from, LogKind kind) {
    LogEntry entry;
    entry.Time = from.Time;
    entry.Kind = kind;
    entry.EventID = from.EventID;
    entry.Value = from.Value;
    entry.Error = from.Error;
    entry.Priority = from.Priority;
    return entry;
}

}  // namespace

std::optional<LogKind> LogKindOf(BusKind kind) {
    switch (kind) {
        case BusKind::InputEvent: return LogKind::InputEvent;
        case BusKind::InputError: return LogKind::InputError;
        case BusKind::OutputEvent: return LogKind::OutputEvent;
        case BusKind::OutputError: return LogKind::OutputError;
        case BusKind::OutputFired: return LogKind::OutputFired;
        case BusKind::Received: return std::nullopt;
        case BusKind::Sent:
        case BusKind::ConfigChanged:
        case BusKind::PluginState:
        case BusKind::HostNote: return LogKind::HostNote;
    }
    return std::nullopt;
}

// The subscription's wake holds this, not the log: a publisher on another thread may still
// wake it while the log is going.
struct EventLog::Follower {
    std::recursive_mutex Mutex;  // a listener may publish in turn
    EventLog* Log = nullptr;
    std::shared_ptr<BusSubscription> Subscription;
};

EventLog::EventLog(host::Clock clock, std::size_t capacity)
    : m_clock(std::move(clock)), m_capacity(std::max<std::size_t>(capacity, 1)) {}

// Taking the follower's lock waits for a Drain running on another thread. A wake that comes later
// finds Log null and does nothing.
EventLog::~EventLog() {
    if (!m_follower) return;
    std::lock_guard lock(m_follower->Mutex);
    m_follower->Log = nullptr;
    m_follower->Subscription.reset();
}

void EventLog::Follow(EventBus& bus) {
    auto follower = std::make_shared<Follower>();
    follower->Log = this;
    // The follower owns the subscription and the subscription owns the wake, so a shared pointer
    // here would form a cycle and neither would be freed.
    std::weak_ptr<Follower> weak = follower;
    auto wake = [weak] {
        const auto held = weak.lock();
        if (!held) return;
        std::lock_guard lock(held->Mutex);
        if (held->Log != nullptr && held->Subscription) held->Log->Drain(*held->Subscription);
    };
    {
        // Another thread may publish as soon as the subscription exists. Its wake waits here until
        // Subscription is set.
        std::lock_guard lock(follower->Mutex);
        // Subscribe may itself call wake on this thread. The recursive lock lets it in, but
        // Subscription is still empty, so it drains nothing; the call at the end makes up for
        // that.
        follower->Subscription = bus.Subscribe(kFollowQueue, wake);
    }
    m_follower = std::move(follower);
    m_bus = &bus;
    wake();  // anything published while the subscription was being made
}

void EventLog::Drain(BusSubscription& subscription) {
    // Lost entries are older than those still queued, so the note about them goes in first. The
    // count also includes received commands, which the log would have skipped anyway.
    if (const std::uint64_t missed = subscription.TakeMissed()) {
        {
            std::lock_guard lock(m_mutex);
            m_missed += missed;
        }
        LogEntry note;
        note.Time = host::FormatErrorTime(m_clock());
        note.Value = "the log missed " + std::to_string(missed) + " entries of the event bus";
        // Kept directly, not published, so the note concerns this log alone and does not go to the
        // bus's other subscribers.
        Keep(std::move(note));
    }
    for (BusEntry& entry : subscription.Take()) {
        if (const auto kind = LogKindOf(entry.Kind)) Keep(LogEntryOf(entry, *kind));
    }
}

std::uint64_t EventLog::Missed() const {
    std::lock_guard lock(m_mutex);
    return m_missed;
}

void EventLog::AddEvent(LogKind kind, const host::HalvaneEvent& event) {
    Add(EventEntry(BusKindOf(kind), event));
}

void EventLog::AddError(LogKind kind, const host::HalvaneError& error) {
    Add(ErrorEntry(BusKindOf(kind), error));
}

void EventLog::AddFired(const std::string& eventId, const std::string& cause,
                        std::int32_t result) {
    Add(FiredEntry(eventId, cause, result));
}

void EventLog::AddNote(const std::string& text, LogPriority priority) {
    Add(NoteEntry(BusKind::HostNote, text, priority));
}

void EventLog::Add(BusEntry entry) {
    // m_bus is read without a lock, which is why Follow has to come before other threads add
    // anything. When following, the entry comes back through wake and Drain, normally before
    // Publish returns.
    if (m_bus != nullptr) {
        m_bus->Publish(std::move(entry));
        return;
    }
    // The kinds the Add members produce all have a log kind, so the fallback is only a safeguard.
    LogEntry kept = LogEntryOf(entry, LogKindOf(entry.Kind).value_or(LogKind::HostNote));
    // The entry has no time yet, since only Publish stamps it.
    kept.Time = host::FormatErrorTime(m_clock());
    Keep(std::move(kept));
}

void EventLog::SetCapacity(std::size_t capacity) {
    std::lock_guard lock(m_mutex);
    // At least 1, so the entry Keep has just added is never dropped at once.
    m_capacity = std::max<std::size_t>(capacity, 1);
    DropOldest();
}

void EventLog::DropOldest() {
    while (m_entries.size() > m_capacity) m_entries.pop_front();
}

void EventLog::Keep(LogEntry entry) {
    std::function<void(const LogEntry&)> listener;
    {
        std::lock_guard lock(m_mutex);
        entry.Sequence = ++m_last;
        m_entries.push_back(entry);
        DropOldest();
        // The listener is copied under the lock and called after it, so it may call After,
        // LastSequence or SetListener without deadlocking on m_mutex.
        listener = m_listener;
    }
    if (listener) listener(entry);
}

std::vector<LogEntry> EventLog::After(std::uint64_t after) const {
    std::lock_guard lock(m_mutex);
    // Sequences rise through the deque, so a binary search finds the start. With 5 to 8 kept,
    // after = 6 gives 7 and 8, after = 0 gives all four, and 8 or more gives none.
    auto first = std::upper_bound(m_entries.begin(), m_entries.end(), after,
                                  [](std::uint64_t n, const LogEntry& e) { return n < e.Sequence; });
    return {first, m_entries.end()};
}

std::uint64_t EventLog::LastSequence() const {
    std::lock_guard lock(m_mutex);
    return m_last;
}

void EventLog::SetListener(std::function<void(const LogEntry&)> listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

namespace {

// What happened, after the entry's sequence number and time.
std::string DescribeWhat(const LogEntry& entry) {
    switch (entry.Kind) {
        case LogKind::InputEvent:
        case LogKind::OutputEvent:
            return std::string(LogKindName(entry.Kind)) + " " + entry.EventID + " = " + entry.Value;
        case LogKind::OutputFired:
            return "fired output event " + entry.EventID + " (" + entry.Value + ")";
        case LogKind::InputError:
        case LogKind::OutputError: {
            const host::HalvaneError& e = entry.Error;
            // For the error kinds this prints the number, description, module, procedure and the
            // error's own time; the detail is added only when there is one.
            return std::string(LogKindName(entry.Kind)) + " " + std::to_string(e.Number) + " " +
                   e.Description + " [" + e.ModuleName + " " + e.Procedure + ", " + e.ErrorTime +
                   (e.Detail.empty() ? "" : ", " + e.Detail) + "]";
        }
        case LogKind::HostNote: break;
    }
    return entry.Value;
}

std::string SequenceText(const LogEntry& entry) { return "#" + std::to_string(entry.Sequence) + " "; }

}  // namespace

std::string DescribeEntry(const LogEntry& entry) {
    return SequenceText(entry) + entry.Time + " " + DescribeWhat(entry);
}

std::string ConsoleLine(const LogEntry& entry, bool journal) {
    if (!journal) return DescribeEntry(entry);
    // The time is left out here because the journal stamps the line, but the sequence stays so the
    // line can be matched with the log.
    return JournalLine(entry.Priority, SequenceText(entry) + DescribeWhat(entry), true);
}

std::string LogJson(const std::vector<LogEntry>& entries, std::uint64_t last) {
    nlohmann::json list = nlohmann::json::array();
    for (const LogEntry& entry : entries) {
        nlohmann::json item{{"seq", entry.Sequence},
                            {"time", entry.Time},
                            {"kind", LogKindName(entry.Kind)}};
        // The fields depend on the kind: errors carry "error", notes carry "text", and events and
        // fired outputs carry "id" and "value". A reader must look at "kind" first.
        if (entry.Kind == LogKind::InputError || entry.Kind == LogKind::OutputError) {
            const host::HalvaneError& e = entry.Error;
            item["error"] = {{"Detail", e.Detail},         {"ErrorTime", e.ErrorTime},
                             {"Procedure", e.Procedure},   {"ModuleName", e.ModuleName},
                             {"Number", e.Number},         {"Description", e.Description}};
        } else if (entry.Kind == LogKind::HostNote) {
            item["text"] = entry.Value;
        } else {
            item["id"] = entry.EventID;
            item["value"] = entry.Value;
        }
        list.push_back(std::move(item));
    }
    // Texts from plug-ins need not be UTF-8: replace what is not, never fail.
    return nlohmann::json{{"last", last}, {"entries", list}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zent::hosting
