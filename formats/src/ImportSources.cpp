#include "zent/formats/ImportSources.h"

#include <algorithm>

#include "TextWords.h"
#include "zent/engine/DecodeTypes.h"
#include "zent/formats/LircdRemote.h"
#include "zent/formats/LircdToSection.h"
#include "zent/formats/ProntoCode.h"
#include "zent/formats/SignalReading.h"
#include "zent/sim/PulseSpace.h"

namespace zent::formats {
namespace {

// The silence after a raw button or a pulse capture, so the recording sees the frame end.
constexpr std::int32_t kClosingSpaceMicros = 40000;

struct Reader {
    const SourceOptions& Options;
    const std::string& ConfigText;

    SignalReading Read(const std::vector<std::int32_t>& signal) const {
        return ReadSignal(signal, Options.ProcDelay, ConfigText);
    }
};

std::vector<std::int32_t> Closed(std::vector<std::int32_t> signal) {
    if (signal.size() % 2 == 1) signal.push_back(kClosingSpaceMicros);
    return signal;
}

std::string Decoded(const engine::DecodedCommand& d) {
    return std::string("G") + d.Code + " (" + engine::FamilyName(d.CodingFamily) + ")";
}

// A lircd.conf remote's buttons, each as the recording view reads its signal.
PlanResult VerifyLircdPlan(const Reader& reader, const LircdRemote& remote, SectionPlan plan) {
    for (std::size_t i = 0; i < remote.Codes.size(); ++i) {
        const ImportedCommand& command = plan.Commands[i];
        const SignalReading reading = reader.Read(LircdButtonSignal(remote, remote.Codes[i].Code));
        const std::string where = plan.Source + ": button \"" + command.Name + "\": ";
        if (!reading.Decoded) return {std::nullopt, where + reading.Reason};
        if (reading.Decoded->CodingFamily != plan.Family || reading.Decoded->Code != command.Bits) {
            return {std::nullopt, where + "the recording view reads " + Decoded(*reading.Decoded) + ", not G" +
                                      command.Bits};
        }
    }
    return {std::move(plan), {}};
}

// The section a family's codes go into, and their one command.
PlanResult FamilyPlan(const std::string& source, const std::string& name, const engine::DecodedCommand& d) {
    if (const auto problem = CommandNameProblem(name)) return {std::nullopt, source + ": \"" + name + "\": " + *problem};
    SectionPlan plan;
    plan.Source = source;
    plan.OwnSection = false;
    plan.Family = d.CodingFamily;
    plan.Section = FamilyDefaults(d.CodingFamily);
    plan.Commands.push_back({name, d.Code});
    plan.Decisions.push_back("decoded as " + Decoded(d) + ", unit length " + std::to_string(d.UnitLength) +
                             " samples, " + std::to_string(d.BitCount) + " bits");
    return {std::move(plan), {}};
}

PlanResult RawRemotePlan(const Reader& reader, const LircdRemote& remote) {
    const std::string where = "remote \"" + remote.Name + "\"";
    SectionPlan plan;
    plan.Source = where;
    for (const LircdRawButton& button : remote.RawCodes) {
        if (const auto problem = CommandNameProblem(button.Name))
            return {std::nullopt, where + ": button \"" + button.Name + "\": " + *problem};
        const SignalReading reading = reader.Read(Closed(button.Durations));
        if (!reading.Decoded) return {std::nullopt, where + ": button \"" + button.Name + "\": " + reading.Reason};
        if (plan.Commands.empty()) {
            plan.Family = reading.Decoded->CodingFamily;
        } else if (reading.Decoded->CodingFamily != plan.Family) {
            return {std::nullopt, where + ": button \"" + button.Name + "\" decodes as " +
                                      engine::FamilyName(reading.Decoded->CodingFamily) + ", the others as " +
                                      engine::FamilyName(plan.Family)};
        }
        plan.Commands.push_back({button.Name, reading.Decoded->Code});
    }
    if (plan.Commands.empty()) return {std::nullopt, where + ": it has no buttons"};
    plan.Section = FamilyDefaults(plan.Family);
    plan.Section.Name = remote.Name;
    plan.Section.Description = "lircd.conf raw remote " + remote.Name;
    plan.Decisions.push_back("raw codes decoded as " + std::string(engine::FamilyName(plan.Family)) +
                             ": the section takes that kind's defaults");
    return {std::move(plan), {}};
}

SourcePlans LircdPlans(std::string_view text, const Reader& reader) {
    LircdParse parsed = ParseLircdConf(text);
    if (!parsed.Ok) return {parsed.Error, {}};
    if (parsed.Remotes.empty()) return {"no remote in the file", {}};
    if (reader.Options.Name) {
        if (parsed.Remotes.size() != 1) return {"--name names one remote, and the file has " + std::to_string(parsed.Remotes.size()), {}};
        parsed.Remotes.front().Name = *reader.Options.Name;
    }
    SourcePlans out;
    for (const LircdRemote& remote : parsed.Remotes) {
        if (!remote.RawCodes.empty() && remote.Codes.empty() && remote.UnsupportedKeys.empty()) {
            out.Plans.push_back(RawRemotePlan(reader, remote));
            continue;
        }
        PlanResult converted = ConvertLircdRemote(remote);
        out.Plans.push_back(converted.Plan ? VerifyLircdPlan(reader, remote, std::move(*converted.Plan))
                                           : std::move(converted));
    }
    return out;
}

PlanResult ProntoPlan(const Reader& reader, const std::string& source, const std::string& name,
                      std::string_view words) {
    const ProntoParse parsed = ParseProntoCode(words);
    if (!parsed.Code) return {std::nullopt, source + ": " + parsed.Error};
    std::string why;
    const std::optional<ProntoSignal> signal = ProntoDurations(*parsed.Code, &why);
    if (!signal) return {std::nullopt, source + ": " + why};
    const SignalReading reading = reader.Read(Closed(PressedSignal(*signal)));
    if (!reading.Decoded) return {std::nullopt, source + ": " + reading.Reason};
    return FamilyPlan(source, name, *reading.Decoded);
}

// One code with --name, or a list: a name and its code on each line.
SourcePlans ProntoPlans(std::string_view text, const Reader& reader) {
    const std::vector<std::string_view> words = SplitWords(text);
    if (words.empty()) return {"no Pronto code in the file", {}};
    const bool single = words.front().size() == 4 && ParseCode("0x" + std::string(words.front())).has_value();
    if (single) {
        if (!reader.Options.Name) return {"a single Pronto code needs --name", {}};
        return {{}, {ProntoPlan(reader, "Pronto code", *reader.Options.Name, text)}};
    }
    SourcePlans out;
    std::size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        ++line;
        const std::string_view content = text.substr(at, end - at);
        at = end + 1;
        const std::vector<std::string_view> lineWords = SplitWords(content);
        if (lineWords.empty() || lineWords.front().front() == '#') continue;
        const std::string name(lineWords.front());
        const std::string_view rest = content.substr(content.find(lineWords.front()) + name.size());
        out.Plans.push_back(ProntoPlan(reader, "line " + std::to_string(line), name, rest));
    }
    return out;
}

SourcePlans PulsePlans(std::string_view text, const Reader& reader) {
    const sim::ParsedSignal parsed = sim::ParsePulseSpaceText(std::string(text));
    if (!parsed.Ok) return {parsed.Error, {}};
    if (parsed.Durations.empty()) return {"no pulse in the file", {}};
    if (!reader.Options.Name) return {"a pulse/space capture needs --name", {}};
    const SignalReading reading = reader.Read(Closed(parsed.Durations));
    if (!reading.Decoded) return {{}, {PlanResult{std::nullopt, "capture: " + reading.Reason}}};
    return {{}, {FamilyPlan("capture", *reader.Options.Name, *reading.Decoded)}};
}

}  // namespace

std::optional<ImportFormat> FormatNamed(std::string_view name) {
    if (name == "lircd") return ImportFormat::Lircd;
    if (name == "pronto") return ImportFormat::Pronto;
    if (name == "pulse") return ImportFormat::Pulse;
    return std::nullopt;
}

std::optional<ImportFormat> DetectFormat(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::vector<std::string_view> words = SplitWords(text.substr(at, end - at));
        at = end + 1;
        if (words.empty() || words.front().front() == '#') continue;
        if (SameWord(words.front(), "begin")) return ImportFormat::Lircd;
        if (SameWord(words.front(), "pulse") || SameWord(words.front(), "space")) return ImportFormat::Pulse;
        // Pronto: every word four hex digits, or a name and then such words.
        const auto isWord = [](std::string_view w) { return w.size() == 4 && ParseCode("0x" + std::string(w)); };
        const std::size_t first = isWord(words.front()) ? 0 : 1;
        if (words.size() > first && std::all_of(words.begin() + static_cast<std::ptrdiff_t>(first), words.end(), isWord))
            return ImportFormat::Pronto;
        return std::nullopt;
    }
    return std::nullopt;
}

SourcePlans PlansFromText(std::string_view text, ImportFormat format, const SourceOptions& options,
                          const std::string& configText) {
    if (text.size() > kLargestLircdFileBytes) return {"the file is larger than 1 MiB", {}};
    if (LooksBinary(text)) return {"not a text file", {}};
    const Reader reader{options, configText};
    switch (format) {
        case ImportFormat::Lircd: return LircdPlans(text, reader);
        case ImportFormat::Pronto: return ProntoPlans(text, reader);
        case ImportFormat::Pulse: return PulsePlans(text, reader);
    }
    return {"unknown format", {}};
}

}  // namespace zent::formats
