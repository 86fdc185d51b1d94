// Storing a recorded code under a new name: the checks in their fixed order with the remote
// manager's own messages, and the edit itself. The window's Store button and the host's
// learn both go through here.
#pragma once

#include <string>

namespace zent::engine { class ZentMod; }

namespace zent::manager {

inline constexpr const char* kNameRule = "Use only a-z, A-Z,'-','_' characters";

// Why code may not be stored in protocol now (reserved protocol, not validated, invalid,
// already stored); empty when it may.
std::string StoreRefusal(const engine::ZentMod& engine, const std::string& protocol, std::string code);

// Why name may not name a new command of protocol; empty when it may. The name is trimmed.
std::string NameRefusal(const engine::ZentMod& engine, const std::string& protocol, std::string& name);

// Why protocol cannot take commands at all (Template, Recorded); empty for any other.
std::string ReservedProtocolRefusal(const std::string& protocol);

struct StoreResult {
    bool Stored = false;
    std::string Message;  // what went wrong, for the person
    bool SaveFailed = false;
};

// Adds "<code>,<name>" to protocol and saves the file; on a failed save the text goes back
// to what the file holds. Sets CurrentProtocol and CurrentCommand and ends the validation.
StoreResult StoreCommand(engine::ZentMod& engine, const std::string& protocol, const std::string& code,
                         const std::string& name);

// DeleteCommand for a protocol and command named here, the engine's current names kept.
bool DeleteNamedCommand(engine::ZentMod& engine, const std::string& protocol, const std::string& name);

// Takes the placeholder line out of CurrentProtocol once it holds a real command (in the
// text only; the next save writes it).
void RemovePlaceholder(engine::ZentMod& engine, const std::string& storedName);

}  // namespace zent::manager
