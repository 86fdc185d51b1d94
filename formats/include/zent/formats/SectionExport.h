// A protocol section taken out: as a lircd.conf remote, and each command as a Pronto code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zent/engine/ZentMod.h"
#include "zent/formats/LircdRemote.h"
#include "zent/formats/ProntoCode.h"

namespace zent::formats {

struct SectionCommands {
    engine::ProtocolDefinition Section;
    std::vector<std::pair<std::string, std::string>> Commands;  // name, bits (no "G")
};

// The section's values and its commands (not the placeholder); nothing when the section or
// one of its keys is missing.
std::optional<SectionCommands> ReadSection(engine::ZentMod& mod, const std::string& protocol);

struct LircdExport {
    std::optional<LircdRemote> Remote;
    std::string Refusal;
    std::vector<std::string> Decisions;
};

// A coded remote where the patterns are a lircd.conf kind (pulse distance or width, either
// pattern order; biphase), else the commands as raw codes.
LircdExport ExportLircdRemote(engine::ZentMod& mod, const SectionCommands& section);

// The carrier the Pronto codes and the remote announce: 36 kHz for the RC5 kind, else 38 kHz.
double CarrierHz(const engine::ProtocolDefinition& section);

// One command as a learned Pronto code: the frame as the once part and, where the protocol
// repeats, one repetition as the repeat part.
ProntoCode ExportPronto(engine::ZentMod& mod, const engine::ProtocolDefinition& section, const std::string& bits);

}  // namespace zent::formats
