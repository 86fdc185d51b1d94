// The entries the host publishes on its event bus, made in one place so that every
// publisher fills them alike (and the event log reads them alike).
#pragma once

#include <cstdint>
#include <string>

#include "zent/host/CommandStream.h"
#include "zent/host/HalvaneTypes.h"
#include "zent/hosting/bus/EventBus.h"

namespace zent::hosting {

// An event a plug-in raised (InputEvent, OutputEvent): its ID and value.
BusEntry EventEntry(BusKind kind, const host::HalvaneEvent& event);
// An error event (InputError, OutputError): all six fields, the description as the value.
BusEntry ErrorEntry(BusKind kind, const host::HalvaneError& error);
// The host fired an output event: "result N, cause".
BusEntry FiredEntry(const std::string& eventId, const std::string& cause, std::int32_t result);
// A text (HostNote, PluginState, ConfigChanged).
BusEntry NoteEntry(BusKind kind, std::string text, LogPriority priority = LogPriority::Info);
// A decoded command; its value is "PROTOCOL&COMMAND" when stored, else its code.
BusEntry ReceivedEntry(const host::ReceivedCommand& command, bool echo);
// A send the host asked for, with a line a person reads as its value.
BusEntry SentEntry(SendRecord send);

// "sent NEC&Power (zone 2, 3 times, for web): Command sent successfully!"
std::string DescribeSend(const SendRecord& send);

}  // namespace zent::hosting
