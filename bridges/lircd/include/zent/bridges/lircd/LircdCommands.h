// What each client command does: looked up among the stored commands and carried out through
// the host's command service, answered with a reply frame. Runs on one thread (the bridge's
// call thread), since every service call waits for the UI thread.
#pragma once

#include <optional>
#include <string>

#include "zent/bridges/lircd/LircdLine.h"
#include "zent/hosting/plugins/CommandService.h"
#include "zent/hosting/plugins/HostCommandService.h"

namespace zent::bridges::lircd {

// The repeats one SEND_ONCE may ask for after its first frame: what the host sends in a row.
inline constexpr int kMaxRepeats = hosting::kMostRepetitions - 1;
// Reported by VERSION.
inline constexpr const char* kLircdVersion = "zent-0.1";

struct CommandAnswer {
    std::string Reply;                     // the whole reply frame
    std::optional<std::string> Broadcast;  // SIMULATE: the line every client gets first
};

class LircdCommands {
public:
    LircdCommands(hosting::CommandService& service, bool allowSimulate);

    // A held key outlives the connection that started it, as with lircd (irsend starts and
    // stops it from two runs); the service's own bound ends one nobody stops.
    CommandAnswer Run(const LircdLine& line);

private:
    CommandAnswer SendOnce(const LircdLine& line);
    CommandAnswer SendStart(const LircdLine& line);
    CommandAnswer SendStop(const LircdLine& line);
    CommandAnswer List(const LircdLine& line);
    CommandAnswer Simulate(const LircdLine& line);
    // A command of exactly a remote and a button: the stored command they name, handed to
    // action, or the error reply.
    template <typename Action>
    CommandAnswer OnNamedCommand(const LircdLine& line, const char* usage, Action action);

    hosting::CommandService& m_service;
    bool m_allowSimulate;
};

}  // namespace zent::bridges::lircd
