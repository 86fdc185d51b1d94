// A configuration text through the load's checks, every reader, every writer's edit and a
// send. Overflow and the other engine errors are answers; anything else escaping, a crash,
// or a text left longer than a load accepts is a finding.
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace {

using zent::engine::ZentError;
using zent::engine::ZentMod;
using zent::fuzz::Require;

// The most sections of one input that get the per-protocol steps.
constexpr std::size_t kSectionsTried = 8;

// Runs one step; a step that changed the text must leave one a save can write.
template <class Step>
void Try(ZentMod& mod, Step&& step) {
    // A full copy is kept because both checks below compare against the text as it stood before
    // the step.
    const std::string before = mod.ConfigText;
    try {
        step();
    } catch (const ZentError&) {
        // An edit has to be all or nothing: one that throws halfway may not leave part of its
        // change behind.
        Require(mod.ConfigText == before, "a refused step changed the text");
    }
    if (mod.ConfigText == before) return;
    // The limit applies to the length as saved, which SavedLength works out, and only to steps
    // that changed the text. The loaded text itself is checked against its plain size in the entry
    // point.
    Require(zent::engine::SavedLength(mod.ConfigText) <=
                static_cast<std::size_t>(zent::engine::kLastPosition),
            "an edit left a text that a save cannot write");
}

// The names come from the caller and are not listed again, so on the second pass, after
// EditEverything, the first one names a section that was to be deleted. The readers must cope with
// a name that is no longer there.
void ReadEverything(ZentMod& mod, const std::vector<std::string>& protocols) {
    Try(mod, [&] { mod.ReadGeneralSettings(); });
    Try(mod, [&] { mod.LookupCode("1010"); });
    Try(mod, [&] { mod.LookupCode("00000000111111110001000011101111"); });
    for (std::size_t i = 0; i < protocols.size() && i < kSectionsTried; ++i) {
        // A fresh definition for each section, so that no value from the section before can carry
        // over.
        zent::engine::ProtocolDefinition def;
        Try(mod, [&] { mod.ReadProtocolDefinition(protocols[i], def); });
        // CountCommands takes no name, so the section is chosen through this field first.
        mod.CurrentProtocol = protocols[i];
        Try(mod, [&] { mod.CountCommands(); });
        Try(mod, [&] {
            // The reference has to be split before the send, which takes no arguments of its own.
            // If the split throws, the send is skipped.
            mod.SplitCommandReference(protocols[i] + "&Power");
            mod.SendCommand();
        });
    }
}

// The order matters: a command is added before the step that deletes it by name, and the section
// deletion comes last so that the earlier edits still have their sections. Each edit runs in its
// own Try, so a refused one does not stop the rest.
void EditEverything(ZentMod& mod, const std::vector<std::string>& protocols) {
    Try(mod, [&] {
        // Only a position above 0 counts as found; without a COMPORT entry the step does nothing.
        const auto p = zent::engine::FindAfter("COMPORT=", mod.ConfigText, 1);
        if (p > 0) mod.ReplaceLineValue(p, "12345");
    });
    for (std::size_t i = 0; i < protocols.size() && i < kSectionsTried; ++i) {
        const std::string& name = protocols[i];
        Try(mod, [&] { mod.AddCommandLine(name, "G1010", "Fuzzed"); });
        Try(mod, [&] {
            zent::engine::ProtocolDefinition def;
            // The block is written back only if it could be read, so the change starts from the
            // section's own values, not from the defaults.
            if (mod.ReadProtocolDefinition(name, def) > 0) {
                def.Description += " changed";
                mod.ChangeProtocolBlock(name, def);
            }
        });
        Try(mod, [&] {
            mod.CurrentProtocol = name;
            mod.CurrentCommand = "Fuzzed";
            mod.DeleteCommand();
        });
    }
    // This runs even when the input lists no protocols, so a text without sections still gets one
    // writer that adds to it.
    Try(mod, [&] {
        zent::engine::ProtocolDefinition def;
        def.Name = "FUZZ";
        def.Description = "new";
        def.SendPls = 550;
        def.BitG = "1";
        def.Bit0 = "10";
        def.Bit1 = "1000";
        mod.AddProtocolSection(def);
    });
    if (!protocols.empty()) Try(mod, [&] { mod.DeleteProtocolSection(protocols.front()); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zent::sim::SimKavrin driver;
    ZentMod mod("/nonexistent", driver);
    try {
        mod.LoadConfigText(zent::fuzz::AsText(data, size));
    } catch (const ZentError&) {
        Require(mod.ConfigText.empty(), "a refused text was kept");
        return 0;
    }
    Require(mod.ConfigText.find('\0') == std::string::npos, "a NUL byte was loaded");
    Require(mod.ConfigText.size() <= static_cast<std::size_t>(zent::engine::kLastPosition),
            "a text longer than the limit was loaded");
    std::vector<std::string> protocols;
    // If listing throws, the list stays empty and the per-protocol loops do nothing.
    Try(mod, [&] { protocols = mod.ListProtocols(); });
    ReadEverything(mod, protocols);
    EditEverything(mod, protocols);
    ReadEverything(mod, protocols);
    return 0;
}
