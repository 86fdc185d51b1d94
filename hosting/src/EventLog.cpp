#include "zent/hosting/EventLog.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zent::hosting {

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

EventLog::EventLog(host::Clock clock, std::size_t capacity)
    : m_clock(std::move(clock)), m_capacity(std::max<std::size_t>(capacity, 1)) {}

void EventLog::AddEvent(LogKind kind, const host::HalvaneEvent& event) {
    LogEntry entry;
    entry.Kind = kind;
    entry.EventID = event.EventID;
    entry.Value = host::VariantText(event.EventValue);
    Add(std::move(entry));
}

void EventLog::AddError(LogKind kind, const host::HalvaneError& error) {
    LogEntry entry;
    entry.Kind = kind;
    entry.Value = error.Description;
    entry.Error = error;
    entry.Priority = LogPriority::Error;
    Add(std::move(entry));
}

void EventLog::AddFired(const std::string& eventId, const std::string& cause,
                        std::int32_t result) {
    LogEntry entry;
    entry.Kind = LogKind::OutputFired;
    entry.EventID = eventId;
    entry.Value = "result " + std::to_string(result) + (cause.empty() ? "" : ", " + cause);
    entry.Priority = result == 1 ? LogPriority::Info : LogPriority::Warning;
    Add(std::move(entry));
}

void EventLog::AddNote(const std::string& text, LogPriority priority) {
    LogEntry entry;
    entry.Kind = LogKind::HostNote;
    entry.Value = text;
    entry.Priority = priority;
    Add(std::move(entry));
}

void EventLog::Add(LogEntry entry) {
    entry.Time = host::FormatErrorTime(m_clock());
    std::function<void(const LogEntry&)> listener;
    {
        std::lock_guard lock(m_mutex);
        entry.Sequence = ++m_last;
        if (m_entries.size() == m_capacity) m_entries.erase(m_entries.begin());
        m_entries.push_back(entry);
        listener = m_listener;
    }
    if (listener) listener(entry);
}

std::vector<LogEntry> EventLog::After(std::uint64_t after) const {
    std::lock_guard lock(m_mutex);
    // Entries stand in rising sequence order, which the binary search needs. With 5 to 8 held,
    // after 6 gives 7 and 8, after 2 gives all four, and after 8 gives none.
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
    // The journal form leaves out the entry's time and keeps its number, and the priority goes to
    // JournalLine.
    return JournalLine(entry.Priority, SequenceText(entry) + DescribeWhat(entry), true);
}

// The caller supplies last, so a reader gets a number to go on from even when entries is empty.
std::string LogJson(const std::vector<LogEntry>& entries, std::uint64_t last) {
    nlohmann::json list = nlohmann::json::array();
    for (const LogEntry& entry : entries) {
        nlohmann::json item{{"seq", entry.Sequence},
                            {"time", entry.Time},
                            {"kind", LogKindName(entry.Kind)}};
        // The fields depend on the kind: errors carry an "error" object, host notes a "text", and
        // the other kinds "id" and "value".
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
