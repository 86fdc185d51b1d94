/*
 * Decides whether a recorded code may be stored as a named command, then stores it, deletes a
 * command or clears the placeholder line. The refusal functions return the text to show, or an
 * empty string when nothing stands in the way. StoreCommand does not repeat those checks, so they
 * have to be asked first. The engine's CurrentProtocol and CurrentCommand are shared state:
 * StoreCommand sets both on success, and RemovePlaceholder takes its protocol from there, so it
 * belongs after a successful store.
 */
#include "zent/manager/CommandStore.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "Form1Editing.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/NameRules.h"
#include "zent/engine/SectionReader.h"
#include "zent/engine/ZentMod.h"

namespace zent::manager {
namespace {

// "G" and bits only: anything else could not be read back as a command line.
bool IsCodeOfBits(const std::string& code) {
    // The size test turns away a bare "G"; "G0110" passes, while "G01x" or "0110" does not.
    return code.size() > 1 && code[0] == 'G' &&
           std::all_of(code.begin() + 1, code.end(), [](char c) { return c == '0' || c == '1'; });
}

bool HasCommandNamed(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&name](const std::string& entry) { return engine::SameText(entry, name); });
}

}  // namespace

std::string ReservedProtocolRefusal(const std::string& protocol) {
    if (IsTemplateProtocol(protocol)) return "This protocol is read-only.";
    if (IsRecordedProtocol(protocol)) return "This is a virtual read-only protocol!";
    return {};
}

// The first obstacle found wins: reserved protocol, missing validation, malformed code, then a
// code that already has a name. That last lookup is given the whole text and no protocol.
std::string StoreRefusal(const engine::ZentMod& engine, const std::string& protocol, std::string code) {
    std::string refusal = ReservedProtocolRefusal(protocol);
    if (!refusal.empty()) return refusal;
    if (!engine.ValidationState.Validated)
        return "The command is not yet validated. Pres again Record button to validate";
    if (!engine::IsCompleteCode(code) || !IsCodeOfBits(code)) return "The code you want to save is invalid.";
    if (const auto existing = engine::CommandNamedByCode(engine.ConfigText, code))
        return "This command exist as " + *existing;
    return {};
}

std::string NameRefusal(const engine::ZentMod& engine, const std::string& protocol, std::string& name) {
    if (!engine::IsValidName(name)) return kNameRule;
    if (HasCommandNamed(engine::ListCommands(engine.ConfigText, protocol), name))
        return "This command name is in use for the current protocol.";
    return {};
}

// DeleteCommand takes no arguments and works on the engine's current selection, so the wanted pair
// is swapped in for the call and the previous one put back afterwards.
bool DeleteNamedCommand(engine::ZentMod& engine, const std::string& protocol, const std::string& name) {
    const std::string protocolBefore = std::exchange(engine.CurrentProtocol, protocol);
    const std::string commandBefore = std::exchange(engine.CurrentCommand, name);
    const bool deleted = engine.DeleteCommand();
    engine.CurrentProtocol = protocolBefore;
    engine.CurrentCommand = commandBefore;
    return deleted;
}

StoreResult StoreCommand(engine::ZentMod& engine, const std::string& protocol, const std::string& code,
                         const std::string& name) {
    bool stored = false;
    try {
        // The edit owns copies of its three texts and changes only the engine passed to it,
        // because it can be applied again to a fresher text.
        stored = engine.EditAndSave(
            [protocol, code, name](engine::ZentMod& fresh) { return fresh.AddCommandLine(protocol, code, name); },
            engine::ZentMod::OnSaveFailure::UndoEdit);
    } catch (const std::exception& e) {
        // Work goes on with the text the file still holds.
        return {false, SaveFailureText(engine.ConfigPath(), e), true};
    }
    if (!stored) return {false, "Error in the configuration file"};
    // Reached only after a successful save. Clearing Validated makes StoreRefusal turn down the
    // next store until another code has been validated.
    engine.CurrentProtocol = protocol;
    engine.CurrentCommand = name;
    engine.ValidationState.Validated = false;
    return {true, {}};
}

void RemovePlaceholder(engine::ZentMod& engine, const std::string& storedName) {
    // A lone command stays even if it is the placeholder, so this never empties the protocol.
    if (engine.CountCommands() < 2) return;
    // Only the placeholder line itself, never a command the person named "Empty".
    if (engine::StoredCodeOf(engine.ConfigText, engine.CurrentProtocol, kPlaceholderName) != kPlaceholderCode)
        return;
    // In the text only: the next save writes it.
    engine.EditUnsaved([protocol = engine.CurrentProtocol](engine::ZentMod& fresh) {
        // Applied again to a fresher text: only while the placeholder is still there.
        if (engine::StoredCodeOf(fresh.ConfigText, protocol, kPlaceholderName) != kPlaceholderCode) return false;
        return DeleteNamedCommand(fresh, protocol, kPlaceholderName);
    });
    engine.CurrentCommand = storedName;
}

}  // namespace zent::manager
