/*
 * Lists the stored commands for the host and sends them through the engine. Each public call first
 * refreshes the configuration, then works on the engine's text or its current protocol, command
 * and zone. Those current values are shared with the rest of the plug-in and stay set after a
 * send. The engine answers a send with a line of text, which is turned back into a numeric status
 * here. Standard exceptions end inside the public calls.
 */
#include "zent/output/CommandCalls.h"

#include <algorithm>
#include <exception>

#include "zent/engine/ConfigText.h"
#include "zent/engine/SectionReader.h"
#include "zent/engine/SendStatus.h"
#include "zent/engine/ZentMod.h"

namespace zent::output {
namespace {

constexpr int kLastZone = 8;

// Rebuilds the whole line for a code, prefix and line end included, so that it can be compared
// with what a send returned. A code without a text gives an empty string.
std::string LineOf(std::int16_t code) {
    const auto text = engine::StatusTextOf(code);
    if (!text) return {};
    return std::string(engine::kStatusPrefix) + std::string(text->Message) + "\r\n";
}

}  // namespace

// The comparison is exact, so a change to the prefix, a message or the closing CR LF on one side
// alone would turn known results into 0.
std::int32_t SendStatusOfLine(const std::string& line) {
    if (line == LineOf(engine::kSentOk)) return 1;
    for (const std::int16_t code : {engine::kParameterError, engine::kSelectFirst,
                                    engine::kLoadFirst, engine::kZonboFailed}) {
        if (line == LineOf(code)) return code;
    }
    return 0;
}

std::vector<host::StoredProtocol> CommandCalls::StoredCommands() {
    // The host's call: nothing it does throws back to the host (a text at its size limit
    // can overflow a position while it is read).
    try {
        // Another writer (an import, zent-codes, a person) may have changed the file since.
        m_engine.RefreshConfig();
        return ReadStoredCommands();
    } catch (const std::exception&) {
        // A failure halfway drops the protocols already read: the host gets a full list or an
        // empty one.
        return {};
    }
}

std::vector<host::StoredProtocol> CommandCalls::ReadStoredCommands() {
    std::vector<host::StoredProtocol> protocols;
    for (const std::string& name : m_engine.ListProtocols()) {
        if (engine::SameText(name, kTemplateSection)) continue;
        host::StoredProtocol protocol;
        protocol.Name = name;
        engine::ProtocolDefinition definition;
        // A result of 0 leaves Kind at its default; the protocol is still listed with its
        // commands.
        if (m_engine.ReadProtocolDefinition(name, definition) != 0)
            protocol.Kind = definition.Gproto;
        for (const std::string& command : engine::ListCommands(m_engine.ConfigText, name))
            protocol.Commands.push_back(
                {command, engine::StoredCodeOf(m_engine.ConfigText, name, command)});
        protocols.push_back(std::move(protocol));
    }
    return protocols;
}

host::SendOutcome CommandCalls::SendOnce(const std::string& protocol, const std::string& command,
                                         int zone) {
    // SendCommand takes no arguments, so all three values must be set before it. The cast loses
    // nothing, since SendStored admits only zones 0 to 8.
    m_engine.CurrentZone = static_cast<std::int16_t>(zone);
    m_engine.CurrentProtocol = protocol;
    m_engine.CurrentCommand = command;
    host::SendOutcome outcome;
    outcome.Line = m_engine.SendCommand();
    outcome.Status = SendStatusOfLine(outcome.Line);
    return outcome;
}

host::SendOutcome CommandCalls::SendStored(const std::string& protocol,
                                           const std::string& command, int zone, int count) {
    // Refused before the refresh, so a bad zone leaves the engine untouched.
    if (zone < 0 || zone > kLastZone)
        return {engine::kParameterError, LineOf(engine::kParameterError)};
    host::SendOutcome outcome;
    try {
        m_engine.RefreshConfig();  // a command stored by another writer is sent as stored
        // A count of 0 or -5 still sends once, and 250 sends 100 times.
        for (int sent = 0; sent < std::clamp(count, 1, kMostSendsPerCall); ++sent) {
            outcome = SendOnce(protocol, command, zone);
            // The outcome is that of the last attempt: with a count of 5 and a failure at the
            // third, the third line is returned and two sends have gone out.
            if (outcome.Status != 1) break;
        }
    } catch (const std::exception& failure) {
        return {0, std::string("Not sent: ") + failure.what()};
    }
    return outcome;
}

bool CommandCalls::ZonboEnabled() {
    try {
        m_engine.RefreshConfig();
    } catch (const std::exception&) {
        // The setting as last read.
    }
    return m_engine.Settings.ZonboEnabled > 0;
}

}  // namespace zent::output
