// What the doorway offers a host beyond the plug-in interfaces: every command the receive
// monitor recognises (mapped or not), the question whether the host heard its own
// transmitter in it, and the output control's stored commands and its send. A host that uses
// none of it sees exactly the plug-ins it would see without it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zent::host {

// Where a monitor capture lies on the driver's clock (Kavrin::NowMicros): from the monitor's
// call of the capture to the capture's end.
struct CaptureSpan {
    std::int64_t CalledMicros = 0;
    std::int64_t EndMicros = 0;
};

// One command the receive monitor decoded. Known: found among the stored commands, with its
// protocol section and command name; otherwise only the code and family are set, so that a
// person can learn it.
struct ReceivedCommand {
    bool Known = false;
    std::string Protocol;  // the protocol section's name
    std::string Command;   // the command's name
    std::string Code;      // "G" and the data bits, as stored
    int Family = 99;       // 0 NEC, 1 SONY, 2 RC5
    // 0 for a new press; 1, 2, ... while the same code keeps arriving with no gap longer than
    // the monitor's hold time.
    std::uint32_t Repeat = 0;
    std::chrono::steady_clock::time_point Time{};
    CaptureSpan Heard;
    // The host's own transmission heard back (the sink's IsEcho said so): no event is raised
    // for it, and its repeat counter runs apart from the presses'.
    bool Echo = false;
};

// Given by the host at creation (ControlEventSinks::Received); called on the UI thread.
class IReceivedCommandSink {
public:
    virtual ~IReceivedCommandSink();
    // Asked first, for every decoded command: whether the capture heard the host's own
    // transmitter. A host that cannot tell keeps the default: every command is raised.
    virtual bool IsEcho(const CaptureSpan& heard);
    virtual void CommandReceived(const ReceivedCommand& command) = 0;
};

struct StoredCommand {
    std::string Name;
    std::string Code;  // "G" and the data bits
};

struct StoredProtocol {
    std::string Name;
    int Kind = 3;  // GPROTO: 0 NEC, 1 SONY, 2 RC5, 3 Custom
    std::vector<StoredCommand> Commands;
};

// A send's outcome: 1 when the command was sent, else the engine's status code of the
// failure (3 parameter error, 4 select first, 5 load first, 7 Zonbo failed), and the status
// line's text.
struct SendOutcome {
    std::int32_t Status = 0;
    std::string Line;
};

// Offered by the output control (PluginControl::Commands); every call on the UI thread.
class ICommandCalls {
public:
    virtual ~ICommandCalls();
    // The protocols and commands of the configuration as the control holds it now.
    virtual std::vector<StoredProtocol> StoredCommands() = 0;
    // Sends the command count times (1 when count < 1) in zone (0 none, 1..8) through the
    // same path a fired output event takes; the last send's outcome, or the first failure.
    virtual SendOutcome SendStored(const std::string& protocol, const std::string& command,
                                   int zone, int count) = 0;
    // Whether sends go through the Zonbo interface, so that a zone can be chosen.
    virtual bool ZonboEnabled() { return false; }
};

}  // namespace zent::host
