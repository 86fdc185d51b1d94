// The payloads the bridge publishes and the commands it accepts, as text. No I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "zent/host/CommandStream.h"
#include "zent/hosting/plugins/CommandService.h"

namespace zent::mqtt {

// A command message longer than this is refused unread.
constexpr std::size_t kMaxCommandBytes = 4096;
// The most repetitions one send message may ask for.
constexpr int kMaxSendCount = 20;
constexpr int kMaxZone = 8;

// {"protocol", "command", "code", "family", "hold", "time"}; an unknown code leaves out
// protocol and command.
std::string ReceivedJson(const host::ReceivedCommand& command, std::string_view time);
// A protocol's event entity state: {"event_type": COMMAND, "hold", "code", "time"}.
std::string EventJson(const host::ReceivedCommand& command, std::string_view time);

// A message on `send` is either {"protocol":…,"command":…,"zone":…,"count":…} (zone and
// count may be left out: 0 and 1) or the text PROTOCOL&COMMAND.
struct CommandProblem {
    std::string Text;  // for the person who sent it
};
std::variant<hosting::SendRequest, CommandProblem> ParseSendMessage(std::string_view payload);

// A message on `fire`: an output event ID (spaces around it are ignored).
std::variant<std::string, CommandProblem> ParseFireMessage(std::string_view payload);

// The answer on `result`: {"request": "send"|"fire", "status": N, "line": "...",
// "correlation": "..."}; correlation only when the request carried some.
struct CommandAnswer {
    std::string Request;
    std::int32_t Status = 0;  // the engine's status code, the fire member's result; 0 refused
    std::string Line;
    std::string Correlation;
};
std::string ResultJson(const CommandAnswer& answer);

}  // namespace zent::mqtt
