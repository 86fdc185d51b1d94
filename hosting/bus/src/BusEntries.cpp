/*
 * Turns what happens in the host into bus entries: kind, readable text, priority and, where there
 * is one, the full error, command or send record. Sequence and time stay unset here, because
 * EventBus::Publish fills them in, or the log does when it follows no bus.
 */
#include "zent/hosting/bus/BusEntries.h"

#include <utility>

namespace zent::hosting {
namespace {

// The status line without its line end.
std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

}  // namespace

BusEntry EventEntry(BusKind kind, const host::HalvaneEvent& event) {
    BusEntry entry;
    entry.Kind = kind;
    entry.EventID = event.EventID;
    entry.Value = host::VariantText(event.EventValue);
    return entry;
}

BusEntry ErrorEntry(BusKind kind, const host::HalvaneError& error) {
    BusEntry entry;
    entry.Kind = kind;
    entry.Value = error.Description;
    entry.Error = error;
    entry.Priority = LogPriority::Error;
    return entry;
}

BusEntry FiredEntry(const std::string& eventId, const std::string& cause, std::int32_t result) {
    BusEntry entry;
    entry.Kind = BusKind::OutputFired;
    entry.EventID = eventId;
    // A result of 0 with cause "timer" reads "result 0, timer" and is a warning; a result of 1
    // with no cause reads just "result 1" and is information.
    entry.Value = "result " + std::to_string(result) + (cause.empty() ? "" : ", " + cause);
    entry.Priority = result == 1 ? LogPriority::Info : LogPriority::Warning;
    return entry;
}

BusEntry NoteEntry(BusKind kind, std::string text, LogPriority priority) {
    BusEntry entry;
    entry.Kind = kind;
    entry.Value = std::move(text);
    entry.Priority = priority;
    return entry;
}

BusEntry ReceivedEntry(const host::ReceivedCommand& command, bool echo) {
    BusEntry entry;
    entry.Kind = BusKind::Received;
    // A command that was not recognised has no usable name, so its raw code stands in as the text.
    entry.Value = command.Known ? command.Protocol + "&" + command.Command : command.Code;
    entry.Received = command;
    entry.Echo = echo;
    return entry;
}

std::string DescribeSend(const SendRecord& send) {
    std::string text = "sent " + send.Protocol + "&" + send.Command + " (zone " +
                       std::to_string(send.Zone) + ", " + std::to_string(send.Count) +
                       (send.Count == 1 ? " time" : " times");
    if (!send.Origin.empty()) text += ", for " + send.Origin;
    text += "): ";
    // A reply of only "\r\n" becomes empty here, so the text falls back to the status number
    // instead of ending after the colon.
    const std::string line = WithoutLineEnd(send.Outcome.Line);
    return text + (line.empty() ? "status " + std::to_string(send.Outcome.Status) : line);
}

BusEntry SentEntry(SendRecord send) {
    BusEntry entry;
    entry.Kind = BusKind::Sent;
    // The text must be made before send is moved into the entry below.
    entry.Value = DescribeSend(send);
    entry.Priority = send.Outcome.Status == 1 ? LogPriority::Info : LogPriority::Warning;
    entry.Send = std::move(send);
    return entry;
}

}  // namespace zent::hosting
