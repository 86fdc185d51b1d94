// What an import wants to write: one protocol section, or commands for the section of a
// family, each command with the code the decoder produces for its signal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zent/engine/EngineTypes.h"

namespace zent::formats {

struct ImportedCommand {
    std::string Name;
    std::string Bits;  // "0"/"1", without the leading "G"
    bool operator==(const ImportedCommand&) const = default;
};

// A button an import does not store, and why.
struct LeftOutButton {
    std::string Name;
    std::string Reason;
    bool operator==(const LeftOutButton&) const = default;
};

struct SectionPlan {
    std::string Source;                   // where it came from, for messages
    engine::ProtocolDefinition Section;   // Name is the section to write
    // True: a section of its own (a lircd.conf remote). False: the commands go into the
    // first section of the family's kind, or one made from the family's defaults.
    bool OwnSection = true;
    std::int16_t Family = 0;              // the decoder's CodingFamily of the codes
    std::vector<ImportedCommand> Commands;
    std::vector<std::string> Decisions;   // every choice made on the way, for the person
    std::vector<LeftOutButton> LeftOut;   // buttons of the source that are not among Commands
};

// A plan, or why there is none.
struct PlanResult {
    std::optional<SectionPlan> Plan;
    std::string Refusal;
};

// The built-in kind's values (GPROTO, SENDPLS, REPEAT, GREPEAT, BITG, BIT0, BIT1) for the
// family's kind, named after it ("NEC", "SONY", "RC5").
engine::ProtocolDefinition FamilyDefaults(std::int16_t family);

// Why a name cannot be a new protocol section (the remote manager's own messages), or
// nothing when it can. taken: the names already in use.
std::optional<std::string> ProtocolNameProblem(const std::string& name, const std::vector<std::string>& taken);
// Why a name cannot be a command's, or nothing when it can.
std::optional<std::string> CommandNameProblem(const std::string& name);

}  // namespace zent::formats
