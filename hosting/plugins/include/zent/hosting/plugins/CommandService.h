// What an outlet (the web routes, the lircd socket, the MQTT bridge, the browser page) may ask
// of the plug-ins besides listening on the event bus: the stored commands, a send, a held key
// and firing an output event. Each call is handed to the UI thread and waited for, so an
// outlet calls it from its own thread, never from the UI thread's loop while it waits on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zent/host/CommandStream.h"

namespace zent::hosting {

struct SendRequest {
    std::string Protocol;
    std::string Command;
    int Zone = 0;      // 0 none, 1..8
    int Count = 1;     // sends in a row
    std::string Origin;  // who asks, for the bus: "web", "lircd", "mqtt", ...
};

// How a call went: the send's outcome, or why it could not be made at all (no output
// plug-in, the UI thread did not take it in time, no such protocol or command).
enum class CallRefusal {
    None,           // Made
    Invalid,        // the request itself is wrong (zone, count, an empty name)
    NoSuchCommand,  // the output plug-in has no such protocol or command
    NotRunning,     // the output plug-in is not running
    NoAnswer,       // the UI thread did not take the call in time, or the host is stopping
};

struct CallResult {
    bool Made = false;          // the plug-in was called
    host::SendOutcome Outcome;  // when Made
    std::string Problem;        // when not Made, a sentence for a person
    CallRefusal Refusal = CallRefusal::None;  // when not Made, which kind of problem
};

class CommandService {
public:
    virtual ~CommandService() = default;
    // The stored protocols and commands; nullopt when the output plug-in is not running or
    // the UI thread did not answer in time.
    virtual std::optional<std::vector<host::StoredProtocol>> StoredCommands() = 0;
    // One send of request.Count repetitions; published on the bus as BusKind::Sent.
    virtual CallResult Send(const SendRequest& request) = 0;
    // A held key: sends again and again until HoldStop (or a bounded count and time); a
    // second start for the same key restarts its bound. The first send's result.
    virtual CallResult HoldStart(const SendRequest& request) = 0;
    // Ends the held key; false when none of that protocol and command is held.
    virtual bool HoldStop(const std::string& protocol, const std::string& command) = 0;
    // Fires an output event as a host action does; nullopt when the output plug-in is not
    // running, else the member's result.
    virtual std::optional<std::int32_t> Fire(const std::string& eventId,
                                             const std::string& origin) = 0;
};

}  // namespace zent::hosting
