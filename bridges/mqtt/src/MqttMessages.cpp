/*
 * Translates between MQTT payloads and the host's types: received commands and answers become
 * JSON, and incoming payloads become send requests or event IDs. The parsers share one course:
 * limit the size, trim, refuse empty text, then interpret. Bad input comes back as a
 * CommandProblem with a text for the sender instead of an exception.
 */
#include "zent/mqtt/MqttMessages.h"

#include <nlohmann/json.hpp>

#include "JsonText.h"

namespace zent::mqtt {
namespace {

using nlohmann::json;

// The result is a view into the caller's text and is valid no longer than that text.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Takes JSON integers only: "3" in quotes and 3.0 are both refused. The range is checked in 64
// bits before narrowing to int; callers then apply their own tighter limits.
std::optional<int> WholeNumber(const json& value) {
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= -1'000'000 && n <= 1'000'000) return static_cast<int>(n);
    }
    return std::nullopt;
}

// Stops at the first bad field. Fields left out keep the defaults of SendRequest, and unknown ones
// are refused so that a misspelt "zone" is reported instead of sending to the default.
std::variant<hosting::SendRequest, CommandProblem> SendFromJson(const json& message) {
    if (!message.is_object()) return CommandProblem{"a send message is a JSON object or PROTOCOL&COMMAND"};
    hosting::SendRequest request;
    request.Origin = "mqtt";
    for (const auto& [key, value] : message.items()) {
        if (key == "protocol" || key == "command") {
            if (!value.is_string() || value.get<std::string>().empty())
                return CommandProblem{"\"" + key + "\" must be a non-empty text"};
            (key == "protocol" ? request.Protocol : request.Command) = value.get<std::string>();
        } else if (key == "zone") {
            const auto zone = WholeNumber(value);
            if (!zone || *zone < 0 || *zone > kMaxZone)
                return CommandProblem{"\"zone\" must be a whole number from 0 to 8"};
            request.Zone = *zone;
        } else if (key == "count") {
            const auto count = WholeNumber(value);
            if (!count || *count < 1 || *count > kMaxSendCount)
                return CommandProblem{"\"count\" must be a whole number from 1 to " +
                                      std::to_string(kMaxSendCount)};
            request.Count = *count;
        } else {
            return CommandProblem{"unknown field \"" + key + "\""};
        }
    }
    // Empty values were refused in the loop, so this catches fields that are absent.
    if (request.Protocol.empty() || request.Command.empty())
        return CommandProblem{"a send message needs \"protocol\" and \"command\""};
    return request;
}

std::variant<hosting::SendRequest, CommandProblem> SendFromReference(std::string_view text) {
    // Splits at the first ampersand, so A&B&C gives protocol A and command B&C. Both sides need at
    // least one character, which rules out &B and A&.
    const auto amp = text.find('&');
    if (amp == std::string_view::npos || amp == 0 || amp + 1 == text.size())
        return CommandProblem{"a send message is a JSON object or PROTOCOL&COMMAND"};
    hosting::SendRequest request;
    request.Origin = "mqtt";
    request.Protocol = std::string(text.substr(0, amp));
    request.Command = std::string(text.substr(amp + 1));
    return request;
}

bool HasControlByte(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

}  // namespace

std::string ReceivedJson(const host::ReceivedCommand& command, std::string_view time) {
    json message;
    // An unrecognised signal is still reported by code and family; the two name fields are then
    // absent rather than empty.
    if (command.Known) {
        message["protocol"] = command.Protocol;
        message["command"] = command.Command;
    }
    message["code"] = command.Code;
    message["family"] = command.Family;
    message["hold"] = command.Repeat;
    message["time"] = std::string(time);
    return JsonText(message);
}

// Writes the command as the event type without consulting Known, unlike ReceivedJson, so it suits
// commands that were recognised.
std::string EventJson(const host::ReceivedCommand& command, std::string_view time) {
    json message;
    message["event_type"] = command.Command;
    message["hold"] = command.Repeat;
    message["code"] = command.Code;
    message["time"] = std::string(time);
    return JsonText(message);
}

std::variant<hosting::SendRequest, CommandProblem> ParseSendMessage(std::string_view payload) {
    // Measured before trimming, so surrounding blanks count towards the limit.
    if (payload.size() > kMaxCommandBytes) return CommandProblem{"the message is too long"};
    const std::string_view text = Trimmed(payload);
    if (text.empty()) return CommandProblem{"the message is empty"};
    // Arrays and quoted strings are sent down the JSON path too, so SendFromJson refuses them by
    // type instead of having them read as PROTOCOL&COMMAND.
    if (text.front() == '{' || text.front() == '[' || text.front() == '"') {
        // The final false turns exceptions off; malformed text yields a discarded value, tested
        // next.
        json message = json::parse(text.begin(), text.end(), nullptr, false);
        if (message.is_discarded()) return CommandProblem{"the message is not valid JSON"};
        return SendFromJson(message);
    }
    if (HasControlByte(text)) return CommandProblem{"the message holds a control character"};
    return SendFromReference(text);
}

std::variant<std::string, CommandProblem> ParseFireMessage(std::string_view payload) {
    if (payload.size() > kMaxCommandBytes) return CommandProblem{"the message is too long"};
    const std::string_view id = Trimmed(payload);
    if (id.empty()) return CommandProblem{"a fire message is an output event ID"};
    // Checked after trimming, so a trailing newline from a command-line client does no harm while
    // one inside the ID is refused. Whether such an event exists is not looked at here.
    if (HasControlByte(id)) return CommandProblem{"the message holds a control character"};
    return std::string(id);
}

std::string ResultJson(const CommandAnswer& answer) {
    json message;
    message["request"] = answer.Request;
    message["status"] = answer.Status;
    message["line"] = answer.Line;
    // Left out when the request carried no correlation, so its presence means there is one to
    // match.
    if (!answer.Correlation.empty()) message["correlation"] = answer.Correlation;
    return JsonText(message);
}

}  // namespace zent::mqtt
