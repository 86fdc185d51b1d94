// The live stream's text (Server-Sent Events): one event a bus entry, with the entry's
// sequence as its id (a client that reconnects sends it back as Last-Event-ID), the entry's
// kind as the event name and the entry as one JSON object on one data line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zent/hosting/bus/EventBus.h"

namespace zent::hosting {

// {"seq":N,"time":"...","kind":"input-event","id":"...","value":"...", ...}: the error, the
// received command or the send where the entry has one.
std::string BusEntryJson(const BusEntry& entry);
// "id: N\nevent: KIND\ndata: JSON\n\n"
std::string StreamEventText(const BusEntry& entry);
// "event: missed\ndata: {\"missed\":N}\n\n": entries dropped because the listener fell behind.
std::string StreamMissedText(std::uint64_t missed);
// ": keep-alive\n\n", a comment line the client ignores; it shows a lost connection.
std::string StreamHeartbeatText();
// Where a listener resumes: the Last-Event-ID header, else the "after" parameter, else only
// what comes next (nullopt). A value that is not a whole number is nullopt too.
std::optional<std::uint64_t> StreamResumePoint(const std::string& lastEventId,
                                               const std::string& afterParam);

}  // namespace zent::hosting
