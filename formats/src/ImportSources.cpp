/*
 * Reads a lircd.conf, a Pronto code or list, or a pulse/space capture into section plans, without
 * changing the configuration. Whatever the format, a button becomes durations that end in a
 * silence and pass through the simulated recording. A coded lircd remote is converted first and
 * then has each command compared with that reading, while the other sources take family and code
 * from the reading itself. DetectFormat judges by content alone; PlansFromText turns away
 * oversized and binary input before it hands the text to a parser.
 */
#include "zent/formats/ImportSources.h"

#include <algorithm>
#include <map>

#include "TextWords.h"
#include "zent/engine/DecodeTypes.h"
#include "zent/formats/LircdRemote.h"
#include "zent/formats/LircdToSection.h"
#include "zent/formats/PlanButtons.h"
#include "zent/formats/ProntoCode.h"
#include "zent/formats/SignalReading.h"
#include "zent/sim/PulseSpace.h"

namespace zent::formats {
namespace {

// The silence after a raw button or a pulse capture, so the recording sees the frame end.
constexpr std::int32_t kClosingSpaceMicros = 40000;

// Holds references, so the options and the configuration text have to outlive it; PlansFromText
// makes one per call.
struct Reader {
    const SourceOptions& Options;
    const std::string& ConfigText;

    SignalReading Read(const std::vector<std::int32_t>& signal) const {
        return ReadSignal(signal, Options.ProcDelay, ConfigText);
    }
};

// A line that holds words and is no comment.
struct WordLine {
    int Number = 0;  // from 1
    // This and Words are views into the text given to ContentLines, which has to stay alive as
    // long as the line is used.
    std::string_view Text;
    std::vector<std::string_view> Words;
};

std::vector<WordLine> ContentLines(std::string_view text) {
    std::vector<WordLine> content;
    const std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string_view> words = SplitWords(lines[i]);
        if (words.empty() || words.front().front() == '#') continue;
        // The number counts blank and comment lines too, so a message names the line by its place
        // in the file.
        content.push_back({static_cast<int>(i + 1), lines[i], std::move(words)});
    }
    return content;
}

bool IsProntoWord(std::string_view word) { return word.size() == 4 && ParseCode("0x" + std::string(word)).has_value(); }

// Durations alternate from a mark, so an odd count ends in a mark and needs the silence: {9000,
// 4500, 560} gets 40000 as its fourth. An even count, zero included, stays as it is.
std::vector<std::int32_t> Closed(std::vector<std::int32_t> signal) {
    if (signal.size() % 2 == 1) signal.push_back(kClosingSpaceMicros);
    return signal;
}

std::string Decoded(const engine::DecodedCommand& d) {
    return std::string("G") + d.Code + " (" + engine::FamilyName(d.CodingFamily) + ")";
}

// Looks for the exact name, so VerifyLircdPlan relies on ConvertLircdRemote keeping the remote's
// names; a name not found gives 0, and with it the signal of code 0.
std::uint64_t CodeNamed(const LircdRemote& remote, const std::string& name) {
    const auto button = std::find_if(remote.Codes.begin(), remote.Codes.end(),
                                     [&](const LircdButton& b) { return b.Name == name; });
    return button == remote.Codes.end() ? 0 : button->Code;
}

// A lircd.conf remote's buttons, each as the recording view reads its signal; a button read
// otherwise than its command says is left out.
PlanResult VerifyLircdPlan(const Reader& reader, const LircdRemote& remote, SectionPlan plan) {
    const std::int16_t family = plan.Family;
    // A round trip: the button's code is made into a signal, the signal is recorded and decoded,
    // and both family and bits have to come back the same, because equal bits alone may belong to
    // another family.
    LeaveOut(plan, [&](const ImportedCommand& command) -> std::optional<std::string> {
        const SignalReading reading = reader.Read(LircdButtonSignal(remote, CodeNamed(remote, command.Name)));
        if (!reading.Decoded) return reading.Reason;
        if (reading.Decoded->CodingFamily != family || reading.Decoded->Code != command.Bits)
            return "the recording view reads " + Decoded(*reading.Decoded) + ", not G" + command.Bits;
        return std::nullopt;
    });
    return Checked(std::move(plan), reader.Options.OnFailedButton);
}

// The section a family's codes go into, and their one command.
PlanResult FamilyPlan(const std::string& source, const std::string& name, const engine::DecodedCommand& d) {
    if (const auto problem = CommandNameProblem(name)) return {std::nullopt, source + ": \"" + name + "\": " + *problem};
    SectionPlan plan;
    plan.Source = source;
    plan.OwnSection = false;
    plan.Family = d.CodingFamily;
    // Written as a section when the configuration has none of that kind; otherwise its Gproto
    // serves to find the one that takes the command.
    plan.Section = FamilyDefaults(d.CodingFamily);
    plan.Commands.push_back({name, d.Code});
    plan.Decisions.push_back("decoded as " + Decoded(d) + ", unit length " + std::to_string(d.UnitLength) +
                             " samples, " + std::to_string(d.BitCount) + " bits");
    return {std::move(plan), {}};
}

// The family most of the readings are of (of equal counts, the first read).
std::int16_t MostReadFamily(const std::vector<SignalReading>& readings) {
    std::map<std::int16_t, std::size_t> counts;
    std::optional<std::int16_t> best;
    for (const SignalReading& reading : readings) {
        if (!reading.Decoded) continue;
        const std::int16_t family = reading.Decoded->CodingFamily;
        const std::size_t count = ++counts[family];
        // The comparison is strict, so at equal counts the family that got there first stays: NEC,
        // SONY, SONY, NEC gives SONY, which reached 2 before NEC did.
        if (!best || count > counts[*best]) best = family;
    }
    // 0 when nothing was decoded; RawRemotePlan then has no command left and Checked refuses the
    // plan.
    return best.value_or(0);
}

// Each raw button as the recording view reads it; those that give no code, or a code of
// another family than most of them, are left out.
PlanResult RawRemotePlan(const Reader& reader, const LircdRemote& remote) {
    SectionPlan plan;
    plan.Source = "remote \"" + remote.Name + "\"";
    plan.Decisions = remote.Notes;
    std::vector<SignalReading> readings;
    // One reading for each button, failed ones too, because the loop below pairs them by index.
    // They are read ahead of that loop, since the family is known once every button has been
    // counted.
    for (const LircdRawButton& button : remote.RawCodes) readings.push_back(reader.Read(Closed(button.Durations)));
    plan.Family = MostReadFamily(readings);
    for (std::size_t i = 0; i < remote.RawCodes.size(); ++i) {
        const std::string& name = remote.RawCodes[i].Name;
        const SignalReading& reading = readings[i];
        // The name is judged first, so a button gets a single reason; the reading of a badly named
        // button has still counted towards the family.
        if (const auto problem = CommandNameProblem(name)) {
            plan.LeftOut.push_back({name, *problem});
        } else if (!reading.Decoded) {
            plan.LeftOut.push_back({name, reading.Reason});
        } else if (reading.Decoded->CodingFamily != plan.Family) {
            plan.LeftOut.push_back({name, "it decodes as " + std::string(engine::FamilyName(reading.Decoded->CodingFamily)) +
                                              ", most buttons as " + engine::FamilyName(plan.Family)});
        } else {
            plan.Commands.push_back({name, reading.Decoded->Code});
        }
    }
    // Repeated names go first, so that the notes on shared codes speak of commands that are kept.
    LeaveOutRepeatedNames(plan);
    NoteSharedCodes(plan);
    // Replaces the whole section, so the name and description have to be set after it.
    plan.Section = FamilyDefaults(plan.Family);
    plan.Section.Name = remote.Name;
    plan.Section.Description = "lircd.conf raw remote " + remote.Name;
    plan.Decisions.push_back("raw codes decoded as " + std::string(engine::FamilyName(plan.Family)) +
                             ": the section takes that kind's defaults");
    return Checked(std::move(plan), reader.Options.OnFailedButton);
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
        // Raw codes alone are decoded here; a remote that also has codes or an unsupported key
        // goes to ConvertLircdRemote, which returns the plan or the refusal.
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

// One code with --name, or a list: a name and its code on each line. Comment lines aside.
SourcePlans ProntoPlans(std::string_view text, const Reader& reader) {
    const std::vector<WordLine> lines = ContentLines(text);
    if (lines.empty()) return {"no Pronto code in the file", {}};
    if (IsProntoWord(lines.front().Words.front())) {
        if (!reader.Options.Name) return {"a single Pronto code needs --name", {}};
        std::vector<std::string_view> words;
        // A single code may run over several lines; their words are joined into one code.
        for (const WordLine& line : lines) words.insert(words.end(), line.Words.begin(), line.Words.end());
        return {{}, {ProntoPlan(reader, "Pronto code", *reader.Options.Name, JoinWords(words))}};
    }
    SourcePlans out;
    for (const WordLine& line : lines) {
        const std::string name(line.Words.front());
        // The rest starts after the name: in "  POWER 0000 006D" the name is found at 2, and 2 + 5
        // gives the text from 7 on. A bad code refuses its own line, not the list.
        const std::string_view rest = line.Text.substr(line.Text.find(line.Words.front()) + name.size());
        out.Plans.push_back(ProntoPlan(reader, "line " + std::to_string(line.Number), name, rest));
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
    const std::vector<WordLine> lines = ContentLines(WithoutByteOrderMark(text));
    if (lines.empty()) return std::nullopt;
    // lircd reads past whatever comes before its first remote.
    if (std::any_of(lines.begin(), lines.end(), [](const WordLine& line) {
            return line.Words.size() >= 2 && SameWord(line.Words[0], "begin") && SameWord(line.Words[1], "remote");
        })) {
        return ImportFormat::Lircd;
    }
    const std::vector<std::string_view>& words = lines.front().Words;
    if (SameWord(words.front(), "begin")) return ImportFormat::Lircd;
    if (SameWord(words.front(), "pulse") || SameWord(words.front(), "space")) return ImportFormat::Pulse;
    // Pronto: every word four hex digits, or a name and then such words.
    const std::size_t first = IsProntoWord(words.front()) ? 0 : 1;
    // The first content line decides. A lone word that is not hex, such as POWER, gives first = 1
    // and size 1; without the size test, all_of over no words would be true and call it Pronto.
    if (words.size() > first && std::all_of(words.begin() + static_cast<std::ptrdiff_t>(first), words.end(), IsProntoWord))
        return ImportFormat::Pronto;
    return std::nullopt;
}

SourcePlans PlansFromText(std::string_view text, ImportFormat format, const SourceOptions& options,
                          const std::string& configText) {
    // The limit named for lircd.conf holds for the other formats too, and both checks come before
    // any parsing.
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
