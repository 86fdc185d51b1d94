// The output control's stored commands and send, offered to the host's own outlets beside
// the plug-in members. A send takes the same road as a fired output event: the current
// protocol, command and zone set, then the engine's SendCommand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zent/host/CommandStream.h"

namespace zent::engine { class ZentMod; }

namespace zent::output {

// One call sends at most this many times in a row: the UI thread is held while it sends.
inline constexpr int kMostSendsPerCall = 100;
// The section that only shows how a protocol is laid out; it is no remote.
inline constexpr const char* kTemplateSection = "Template";

// The status of a send's line: 1 when the command was sent, else the engine's code of the
// failure (3 parameter error, 4 select first, 5 load first, 7 Zonbo failed); 0 for a line
// that is none of them.
std::int32_t SendStatusOfLine(const std::string& line);

class CommandCalls : public host::ICommandCalls {
public:
    explicit CommandCalls(engine::ZentMod& engine) : m_engine(engine) {}

    std::vector<host::StoredProtocol> StoredCommands() override;
    host::SendOutcome SendStored(const std::string& protocol, const std::string& command,
                                 int zone, int count) override;
    bool ZonboEnabled() override;

private:
    std::vector<host::StoredProtocol> ReadStoredCommands();
    host::SendOutcome SendOnce(const std::string& protocol, const std::string& command, int zone);

    engine::ZentMod& m_engine;
};

}  // namespace zent::output
