/*
 * Turns one parsed line into one reply and, for SIMULATE, a line to broadcast. Run picks the
 * handler by verb; a handler checks the number of words, resolves remote and button to a stored
 * command, and then asks the CommandService to act. The client's spelling serves for lookup and
 * error text, while the service is given the names as stored. Stored commands are asked for again
 * on each line that needs them, so a changed configuration takes effect without a restart of the
 * socket.
 */
#include "zent/bridges/lircd/LircdCommands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <variant>
#include <vector>

#include "zent/bridges/lircd/LircdText.h"

namespace zent::bridges::lircd {
namespace {

using host::StoredCommand;
using host::StoredProtocol;
using Protocols = std::vector<StoredProtocol>;

constexpr const char* kOrigin = "lircd";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

CommandAnswer Error(const LircdLine& line, const std::string& message) {
    return {FrameError(line.Echo, message), std::nullopt};
}

CommandAnswer Success(const LircdLine& line, const std::vector<std::string>& data = {}) {
    return {FrameReply(line.Echo, true, data), std::nullopt};
}

// A name as a client writes it: the socket form first, then the same ignoring case, as lircd
// finds remotes and buttons.
template <typename Item>
const Item* FindNamed(const std::vector<Item>& items, const std::string& written) {
    // The exact pass comes first so that names differing only in case stay reachable: with "TV"
    // and "tv" stored, "tv" finds the second, although the looser pass would stop at the first.
    for (const Item& item : items)
        if (LircdName(item.Name) == written) return &item;
    auto lower = [](std::string text) {
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which a plain char above 127 can be.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    // Both sides are lowered in socket form, so "vol%20up" finds "Vol Up". When several names
    // match, the first in stored order wins.
    const std::string wanted = lower(written);
    for (const Item& item : items)
        if (lower(LircdName(item.Name)) == wanted) return &item;
    return nullptr;
}

// Owns copies of its strings, because LookUp returns it after the list of protocols it was found
// in has been destroyed.
struct NamedCommand {
    std::string Protocol;
    std::string Command;
    std::string Code;
};

// The stored command a client names by remote and button, or what is wrong, in words.
std::variant<NamedCommand, std::string> LookUpIn(const Protocols& protocols, const std::string& remote,
                                                 const std::string& button) {
    // The result points into protocols and stays valid only as long as that list does.
    const StoredProtocol* protocol = FindNamed(protocols, remote);
    if (!protocol) return "unknown remote: " + Quoted(remote);
    const StoredCommand* command = FindNamed(protocol->Commands, button);
    if (!command) return "unknown button: " + Quoted(button) + " in remote " + Quoted(remote);
    return NamedCommand{protocol->Name, command->Name, command->Code};
}

// As LookUpIn, in the stored commands asked for now.
std::variant<NamedCommand, std::string> LookUp(hosting::CommandService& service,
                                               const std::string& remote, const std::string& button) {
    // An empty result means there is no list to search, which is reported differently from a list
    // that lacks the remote.
    const auto protocols = service.StoredCommands();
    if (!protocols) return std::string("the output plug-in is not running");
    return LookUpIn(*protocols, remote, button);
}

// A whole non-negative number, or nothing. "3" gives 3; "", "+3", "3x" and a number too large for
// int are refused, and "-1" parses but fails the sign test.
std::optional<int> Decimal(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // must be compared to catch "3x".
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// Meant for a result that Sent has turned down. A call that was not made explains itself in
// Problem, with a general text when that is empty; one that was made is explained by the outcome's
// line.
std::string CallProblem(const hosting::CallResult& result) {
    if (!result.Made) return result.Problem.empty() ? "the send could not be made" : result.Problem;
    return "send failed: " + result.Outcome.Line;
}

// Being made is not enough: a call that went out counts as sent only with status 1.
bool Sent(const hosting::CallResult& result) { return result.Made && result.Outcome.Status == 1; }

bool IsHex(const std::string& text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return std::isxdigit(c) != 0;
           });
}

}  // namespace

LircdCommands::LircdCommands(hosting::CommandService& service, bool allowSimulate)
    : m_service(service), m_allowSimulate(allowSimulate) {}

CommandAnswer LircdCommands::Run(const LircdLine& line) {
    // There is no default label, so a compiler can warn when a verb is added without a case;
    // Unknown leaves the switch for the error below it.
    switch (line.Verb) {
        // An empty reply, without a frame. LircdBridge answers blank lines itself before they are
        // queued.
        case LircdVerb::Blank: return {};
        case LircdVerb::SendOnce: return SendOnce(line);
        case LircdVerb::SendStart: return SendStart(line);
        case LircdVerb::SendStop: return SendStop(line);
        case LircdVerb::List: return List(line);
        case LircdVerb::Version:
            if (!line.Words.empty()) return Error(line, "VERSION takes no arguments");
            return Success(line, {kLircdVersion});
        case LircdVerb::SetTransmitters:
            return Error(line, "SET_TRANSMITTERS is not supported: Zent sends on its one "
                               "configured transmitter line");
        case LircdVerb::Simulate: return Simulate(line);
        case LircdVerb::SetInputLog:
        case LircdVerb::DrvOption:
            return Error(line, line.Keyword + " is not supported by Zent");
        case LircdVerb::Unknown: break;
    }
    return Error(line, "unknown command: " + Quoted(line.Keyword));
}

CommandAnswer LircdCommands::SendOnce(const LircdLine& line) {
    if (line.Words.size() < 2 || line.Words.size() > 3)
        return Error(line, "SEND_ONCE takes a remote, a button and an optional repeat count");
    int repeats = 0;
    if (line.Words.size() == 3) {
        const auto value = Decimal(line.Words[2]);
        if (!value) return Error(line, "bad repeat count: " + Quoted(line.Words[2]));
        // Checked before the one is added below, so the request asks for at most kMaxRepeats + 1
        // frames.
        if (*value > kMaxRepeats)
            return Error(line, "too many repeats: " + line.Words[2] + " (at most " +
                                   std::to_string(kMaxRepeats) + ")");
        repeats = *value;
    }
    const auto found = LookUp(m_service, line.Words[0], line.Words[1]);
    if (const auto* problem = std::get_if<std::string>(&found)) return Error(line, *problem);
    const auto& named = std::get<NamedCommand>(found);
    // As lircd reads it: the frame once, then the repeats.
    const hosting::SendRequest request{named.Protocol, named.Command, 0, 1 + repeats, kOrigin};
    // The count in the request includes the first frame: no repeat count gives 1, and a count of 3
    // gives 1 + 3 = 4.
    const hosting::CallResult result = m_service.Send(request);
    return Sent(result) ? Success(line) : Error(line, CallProblem(result));
}

// Starts a hold that SEND_STOP ends. The reply tells how the start went and does not wait for the
// stop.
CommandAnswer LircdCommands::SendStart(const LircdLine& line) {
    return OnNamedCommand(line, "SEND_START takes a remote and a button", [&](const NamedCommand& named) {
        const hosting::SendRequest request{named.Protocol, named.Command, 0, 1, kOrigin};
        const hosting::CallResult result = m_service.HoldStart(request);
        return Sent(result) ? Success(line) : Error(line, CallProblem(result));
    });
}

CommandAnswer LircdCommands::SendStop(const LircdLine& line) {
    return OnNamedCommand(line, "SEND_STOP takes a remote and a button", [&](const NamedCommand& named) {
        // The hold is found by its stored names, so a client may stop it with a different letter
        // case than it was started with. No client is passed on, so the stop does not depend on
        // who started it.
        if (!m_service.HoldStop(named.Protocol, named.Command))
            return Error(line, "not repeating: " + Quoted(line.Words[0] + " " + line.Words[1]));
        return Success(line);
    });
}

// Shared by SEND_START and SEND_STOP: action runs only after exactly two words have been resolved,
// and it may still return an error of its own.
template <typename Action>
CommandAnswer LircdCommands::OnNamedCommand(const LircdLine& line, const char* usage, Action action) {
    if (line.Words.size() != 2) return Error(line, usage);
    const auto found = LookUp(m_service, line.Words[0], line.Words[1]);
    if (const auto* problem = std::get_if<std::string>(&found)) return Error(line, *problem);
    return action(std::get<NamedCommand>(found));
}

CommandAnswer LircdCommands::List(const LircdLine& line) {
    if (line.Words.size() > 2) return Error(line, "LIST takes at most a remote and a button");
    // One list serves the whole reply: the remote and its buttons come from the same moment, and
    // the protocol pointer below refers into it.
    const auto protocols = m_service.StoredCommands();
    if (!protocols) return Error(line, "the output plug-in is not running");
    std::vector<std::string> data;
    if (line.Words.empty()) {
        for (const StoredProtocol& protocol : *protocols) data.push_back(LircdName(protocol.Name));
        return Success(line, data);
    }
    // Looked up before the word count is split further, because one word and two words both need a
    // known remote.
    const StoredProtocol* protocol = FindNamed(*protocols, line.Words[0]);
    if (!protocol) return Error(line, "unknown remote: " + Quoted(line.Words[0]));
    if (line.Words.size() == 2) {
        const auto found = LookUpIn(*protocols, line.Words[0], line.Words[1]);
        if (const auto* problem = std::get_if<std::string>(&found)) return Error(line, *problem);
        const auto& named = std::get<NamedCommand>(found);
        return Success(line, {ButtonLine(CodeValue(named.Code), named.Command)});
    }
    for (const StoredCommand& command : protocol->Commands)
        data.push_back(ButtonLine(CodeValue(command.Code), command.Name));
    return Success(line, data);
}

// Sends nothing through the service; it only checks the packet and hands back a line for
// LircdBridge to send to all clients.
CommandAnswer LircdCommands::Simulate(const LircdLine& line) {
    if (!m_allowSimulate)
        return Error(line, "SIMULATE is not enabled (zent-host --lircd-simulate allows it)");
    // The packet is a broadcast line: code, repeat, button, remote.
    const auto& w = line.Words;
    // The lengths are exact: "0000000000000a90 00 Power TV" passes, while "a90 0 Power TV" is
    // refused for both numbers.
    if (w.size() != 4 || !IsHex(w[0], 16) || !IsHex(w[1], 2))
        return Error(line, "SIMULATE takes \"CODE REPEAT BUTTON REMOTE\": 16 hex digits, 2 hex "
                           "digits and two names");
    // The packet names the button before the remote, and LookUp wants the remote first.
    const auto found = LookUp(m_service, w[3], w[2]);
    if (const auto* problem = std::get_if<std::string>(&found)) return Error(line, *problem);
    const auto& named = std::get<NamedCommand>(found);
    CommandAnswer answer = Success(line);
    // The code and repeat go out as the client wrote them and are not compared with the stored
    // code. The names are rebuilt from the stored ones, so "power" is broadcast as "Power" if that
    // is how it is stored.
    answer.Broadcast = w[0] + " " + w[1] + " " + LircdName(named.Command) + " " +
                       LircdName(named.Protocol) + "\n";
    return answer;
}

}  // namespace zent::bridges::lircd
