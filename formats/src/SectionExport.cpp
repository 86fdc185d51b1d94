/*
 * Reads a protocol section of the configuration and exports it as a lircd.conf remote or as a
 * Pronto code. Bit patterns are strings of slots, '1' for carrier on, each slot SendPls
 * microseconds long. The LIRC export first tries to express the patterns as pulse and space pairs,
 * and falls back to raw durations built by the ZentMod. Both exports borrow the ZentMod's
 * Protocol, GenericKind and Toggle to build pulse strings and put them back before returning.
 */
#include "zent/formats/SectionExport.h"

#include <algorithm>

#include "zent/engine/DecodeTypes.h"
#include "zent/engine/Rc6Layout.h"
#include "zent/engine/SectionReader.h"
#include "zent/formats/LircdSignal.h"

namespace zent::formats {
namespace {

constexpr std::int32_t kNoRepeatGapMicros = 40000;
constexpr double kRc5CarrierHz = 36000;
constexpr double kCarrierHz = 38000;
constexpr std::int16_t kNecKind = 0;
constexpr std::int16_t kRc5Kind = 2;
constexpr std::int16_t kRc6Kind = engine::kFamilyRc6;
constexpr std::int32_t kRepeatMarkSlots = 16;
constexpr std::int32_t kRepeatSpaceSlots = 4;
constexpr std::size_t kLongestCode = 64;

// Neighbouring slots of one level: "1100" is a mark of 2 slots and a space of 2.
struct Run {
    bool Mark = false;
    std::int32_t Slots = 0;
    bool operator==(const Run&) const = default;
};

// The pattern's level runs; leading carrier-off slots dropped when asked (nobody sees them).
std::vector<Run> Runs(std::string_view pattern, bool dropLeadingSpace = false) {
    std::vector<Run> runs;
    for (char c : pattern) {
        const bool mark = c == '1';
        // Tested only while the list is empty, so later spaces stay. A pattern of zeros alone
        // gives no runs.
        if (runs.empty() && !mark && dropLeadingSpace) continue;
        if (!runs.empty() && runs.back().Mark == mark) {
            ++runs.back().Slots;
        } else {
            runs.push_back({mark, 1});
        }
    }
    return runs;
}

// True for exactly one mark and one space in the given order, the form in which a bit fits a LIRC
// pair.
bool Shaped(const std::vector<Run>& runs, bool markFirst) {
    return runs.size() == 2 && runs[0].Mark == markFirst && runs[1].Mark != markFirst;
}

// Alternating durations from the first mark; leading carrier-off slots dropped.
std::vector<std::int32_t> SlotDurations(std::string_view slots, std::int32_t slotMicros) {
    std::vector<std::int32_t> d;
    for (const Run& run : Runs(slots, true)) d.push_back(run.Slots * slotMicros);
    return d;
}

// Adds silence at the end whichever level comes last. An empty list stays empty, so a missing
// repeat part does not turn into a lone gap.
void EndWithSpace(std::vector<std::int32_t>& d, std::int32_t micros) {
    if (d.empty()) return;
    if (d.size() % 2 == 0) {
        d.back() += micros;
    } else {
        d.push_back(micros);
    }
}

// The first character ends up as the highest bit: "1010" is 10. More than 64 characters would push
// the first ones out, hence the length limit in Coded.
std::uint64_t CodeValue(std::string_view bits) {
    std::uint64_t value = 0;
    for (char c : bits) value = value << 1 | (c == '1' ? 1U : 0U);
    return value;
}

// Holds one export in progress. The attempts fill R, Repetition completes it from the fields they
// set, and Out collects the decisions. Both references must outlive the exporter.
struct Exporter {
    engine::ZentMod& Mod;
    const SectionCommands& In;
    LircdExport Out;
    LircdRemote R;

    std::int32_t Micros(std::int32_t slots) const { return slots * In.Section.SendPls; }
    LircdPair PairOf(const Run& pulse, const Run& space) const { return {Micros(pulse.Slots), Micros(space.Slots)}; }

    // Header and plead from the lead-in's runs; false when it has another shape.
    bool LeadIn(const std::vector<Run>& runs) {
        std::size_t used = 0;
        // "1111001" gives a header of 4 and 2 slots and a plead of 1. An empty lead-in is fine and
        // sets neither; a second space has no place to go and fails.
        if (runs.size() >= 2 && runs[0].Mark) {
            R.Header = PairOf(runs[0], runs[1]);
            used = 2;
        }
        if (runs.size() == used + 1 && runs[used].Mark) {
            R.Plead = Micros(runs[used].Slots);
            ++used;
        }
        return used == runs.size();
    }

    bool MarkFirst(const std::vector<Run>& zero, const std::vector<Run>& one, const std::vector<Run>& lead) {
        // The bit shapes are tested before LeadIn, which writes to R even if it fails. Patterns
        // that get that far are mark-first, so SpaceFirst turns them down and never sees the
        // leftovers.
        if (!Shaped(zero, true) || !Shaped(one, true) || !LeadIn(lead)) return false;
        R.Zero = PairOf(zero[0], zero[1]);
        R.One = PairOf(one[0], one[1]);
        if (In.Section.Gproto == kNecKind) R.Ptrail = In.Section.SendPls;
        return true;
    }

    // Space-first patterns are mark-first ones shifted by a half: the lead-in's last mark
    // starts the first bit.
    bool SpaceFirst(const std::vector<Run>& zero, const std::vector<Run>& one, std::vector<Run> lead) {
        if (!Shaped(zero, false) || !Shaped(one, false) || lead.empty() || !lead.back().Mark) return false;
        const Run lastMark = lead.back();
        lead.pop_back();
        // With lead-in "111100001", zero "01" and one "0001", the header is 4 and 4 slots, a zero
        // 1 and 1, a one 1 and 3.
        if (zero[1] == one[1] && lastMark == zero[1]) {  // pulse distance: the marks alike
            if (!LeadIn(lead) || R.Plead != 0) return false;
            R.Zero = PairOf(zero[1], zero[0]);
            R.One = PairOf(one[1], one[0]);
            // Each bit took over the mark before it, so the last bit's own mark remains and
            // becomes the trailer. The kind that MarkFirst gives a one-slot trailer has that slot
            // added to it.
            R.Ptrail = Micros(lastMark.Slots + (In.Section.Gproto == kNecKind ? 1 : 0));
            return true;
        }
        // Here the spaces are alike and each bit keeps its own mark, followed by the next bit's
        // space. An extra trailer slot would lengthen the last mark, which carries the value, so
        // that kind is excluded.
        if (zero[0] == one[0] && lead.empty() && In.Section.Gproto != kNecKind) {  // pulse width
            R.Header = PairOf(lastMark, zero[0]);
            R.Zero = PairOf(zero[1], zero[0]);
            R.One = PairOf(one[1], one[0]);
            return true;
        }
        return false;
    }

    bool Biphase(const std::vector<Run>& zero, const std::vector<Run>& one, const std::vector<Run>& lead) {
        if (In.Section.Gproto != kRc5Kind || !lead.empty() || !Shaped(zero, true) || !Shaped(one, false)) return false;
        // The leading 1 is dropped by Coded and replaced by the plead, so a code that starts with
        // 0 could not be told apart. Three bits are the least for which the toggle mask's shift is
        // not negative.
        for (const auto& [name, bits] : In.Commands)
            if (bits.size() < 3 || bits[0] != '1') return false;
        R.Flags = {"RC5"};
        R.Zero = PairOf(zero[0], zero[1]);
        R.One = PairOf(one[1], one[0]);
        R.Plead = Micros(one[1].Slots);  // the first bit, a 1, shows only its pulse
        return true;
    }

    // The RC6 kind's patterns as LIRC writes RC6: a header of 6 and 2 slots, one and zero of a
    // slot each, the bits in LIRC's phase (the inverse of RC6's own), the trailer in rc6_mask.
    bool Rc6(const std::vector<Run>& zero, const std::vector<Run>& one, const std::vector<Run>& lead) {
        if (In.Section.Gproto != kRc6Kind || lead.size() != 2 || !lead[0].Mark ||
            lead[0].Slots != engine::kRc6LeaderMarkUnits || lead[1].Slots != engine::kRc6LeaderSpaceUnits ||
            !Shaped(zero, false) || !Shaped(one, true) || zero[0].Slots != 1 ||
            zero[1].Slots != 1 || one[0].Slots != 1 || one[1].Slots != 1)
            return false;
        // Needs at least one command, which Coded has checked along with the equal lengths.
        const std::size_t length = In.Commands.front().second.size();
        if (!engine::IsRc6Length(length)) return false;
        for (const auto& [name, bits] : In.Commands)
            if (bits[0] != '1') return false;
        R.Flags = {"RC6"};
        R.Header = PairOf(lead[0], lead[1]);
        R.One = R.Zero = PairOf(one[0], one[1]);
        R.Bits = static_cast<std::int32_t>(length);
        // The index counts from the first bit sent: in a code of 21 bits, index 4 is 1 << 16.
        const auto maskOf = [length](std::size_t index) { return std::uint64_t{1} << (length - 1 - index); };
        R.Rc6Mask = maskOf(engine::kRc6TrailerIndex);
        R.ToggleBitMask = maskOf(engine::Rc6ToggleIndex(length));
        for (const auto& [name, bits] : In.Commands) R.Codes.push_back({name, CodeValue(Rc6PhaseFlipped(bits)), {}});
        // Set here because Coded returns right after this method and does not reach Repetition.
        R.Gap = Micros(In.Section.Repeat > 0 ? In.Section.Repeat : In.Section.GRepeat);
        return true;
    }

    // GRepeat has two roles: next to a Repeat above 0 it tells whether the lead-in is repeated
    // too, and without one it is the gap before a short repeat code. Ptrail is read, so a shape
    // must have been matched first.
    void Repetition() {
        const engine::ProtocolDefinition& s = In.Section;
        if (s.Repeat > 0) {
            R.Gap = Micros(s.Repeat);
            if (s.GRepeat <= 1 && s.Gproto != kRc5Kind) R.Flags.push_back("NO_HEAD_REP");
        } else if (s.GRepeat > 1) {
            R.Gap = Micros(s.GRepeat);
            if (R.Ptrail == s.SendPls) {
                R.Repeat = LircdPair{Micros(kRepeatMarkSlots), Micros(kRepeatSpaceSlots)};
            } else {
                Out.Decisions.push_back("the repeat code is left out: this remote has no one-slot trailer");
            }
        } else {
            R.Gap = kNoRepeatGapMicros;
        }
    }

    bool Coded() {
        const engine::ProtocolDefinition& s = In.Section;
        // Only the lead-in loses its leading off slots. In the bit patterns they decide between
        // mark-first and space-first.
        const std::vector<Run> zero = Runs(s.Bit0), one = Runs(s.Bit1), lead = Runs(s.BitG, true);
        if (In.Commands.empty()) return false;
        const std::size_t length = In.Commands.front().second.size();
        // LIRC has one bit count for the whole remote, so a single code of another length sends
        // all commands to Raw.
        for (const auto& [name, bits] : In.Commands)
            if (bits.size() != length || bits.size() > kLongestCode) return false;
        if (Rc6(zero, one, lead)) return true;
        const bool shaped = Biphase(zero, one, lead) || MarkFirst(zero, one, lead) || SpaceFirst(zero, one, lead);
        if (!shaped) return false;
        if (R.Flags.empty()) R.Flags = {"SPACE_ENC"};
        const bool biphase = s.Gproto == kRc5Kind;
        R.Bits = static_cast<std::int32_t>(biphase ? length - 1 : length);
        // The toggle is the third stored bit. Of 14 bits 13 remain after the first is dropped, and
        // the mask is 1 << 11.
        if (biphase) R.ToggleBitMask = std::uint64_t{1} << (R.Bits - 2);
        for (const auto& [name, bits] : In.Commands)
            R.Codes.push_back({name, CodeValue(biphase ? std::string_view(bits).substr(1) : std::string_view(bits)), {}});
        Repetition();
        return true;
    }

    void Raw() {
        // Clears what a failed attempt may have left, such as a header.
        R = LircdRemote{};
        R.Flags = {"RAW_CODES"};
        Out.Decisions.push_back("its patterns are no lircd.conf kind: the commands go out as raw codes");
        engine::ProtocolDefinition frameOnly = In.Section;
        // Only the frame itself belongs in a raw code; the pause between frames is given by R.Gap.
        frameOnly.Repeat = 0;
        frameOnly.GRepeat = 0;
        Mod.Protocol = frameOnly;
        Mod.GenericKind = In.Section.Gproto;
        for (const auto& [name, code] : In.Commands) {
            std::string bits = code;
            Mod.Toggle = true;  // the RC5 kind's next flip sends the stored 0
            const std::string slots = Mod.BuildPulseString(bits);
            std::vector<std::int32_t> d = SlotDurations(slots, In.Section.SendPls);
            // An even count means the list ends in a space. A raw code ends with its last pulse,
            // and the gap covers the silence.
            if (d.size() % 2 == 0 && !d.empty()) d.pop_back();
            R.RawCodes.push_back({name, d});
        }
        R.Gap = In.Section.Repeat > 0 ? Micros(In.Section.Repeat) : kNoRepeatGapMicros;
    }
};

}  // namespace

std::optional<SectionCommands> ReadSection(engine::ZentMod& mod, const std::string& protocol) {
    SectionCommands out;
    const std::int16_t kind = mod.GenericKind;
    const engine::Position at = mod.ReadProtocolDefinition(protocol, out.Section);
    // Put back before the test for a missing section, so both outcomes leave the ZentMod's kind as
    // it was.
    mod.GenericKind = kind;
    if (at == 0) return std::nullopt;
    out.Section.Name = protocol;
    for (const std::string& name : engine::ListCommands(mod.ConfigText, protocol)) {
        const std::string code = engine::StoredCodeOf(mod.ConfigText, protocol, name);
        if (name == "EMPTY" && code == "G10") continue;
        // The first character is not part of the bits and is cut off below. Shorter codes would
        // leave no bits, and Rc6 reads bits[0] without a check.
        if (code.size() < 2) continue;
        out.Commands.emplace_back(name, code.substr(1));
    }
    return out;
}

double CarrierHz(const engine::ProtocolDefinition& section) {
    return section.Gproto == kRc5Kind || section.Gproto == kRc6Kind ? kRc5CarrierHz : kCarrierHz;
}

LircdExport ExportLircdRemote(engine::ZentMod& mod, const SectionCommands& section) {
    Exporter e{mod, section, {}, {}};
    if (section.Commands.empty()) {
        e.Out.Refusal = "[" + section.Section.Name + "] has no commands";
        return e.Out;
    }
    const engine::ProtocolDefinition saved = mod.Protocol;
    const std::int16_t kind = mod.GenericKind;
    const bool toggle = mod.Toggle;
    // Raw changes the ZentMod, so the copies above must be taken before this line and restored
    // after it.
    if (!e.Coded()) e.Raw();
    mod.Protocol = saved;
    mod.GenericKind = kind;
    mod.Toggle = toggle;
    e.R.Name = section.Section.Name;
    e.R.Frequency = static_cast<std::int32_t>(CarrierHz(section.Section));
    e.Out.Remote = e.R;
    return e.Out;
}

ProntoCode ExportPronto(engine::ZentMod& mod, const engine::ProtocolDefinition& section, const std::string& code) {
    const engine::ProtocolDefinition saved = mod.Protocol;
    const std::int16_t kind = mod.GenericKind;
    const bool toggle = mod.Toggle;
    mod.GenericKind = section.Gproto;
    // Takes the definition by value, so clearing the repeat fields does not touch the section.
    // Toggle is set again for each build, so the frame and its repetition start from the same
    // state.
    auto slotsOf = [&](engine::ProtocolDefinition p) {
        p.Repeat = 0;
        p.GRepeat = 0;
        mod.Protocol = p;
        mod.Toggle = true;
        std::string bits = code;
        return mod.BuildPulseString(bits);
    };
    const std::string frame = slotsOf(section);
    std::string unit;
    std::int32_t gapSlots = 0;
    if (section.Repeat > 0) {
        engine::ProtocolDefinition data = section;
        // The same rule as NO_HEAD_REP in Repetition: the lead-in is sent only with the first
        // frame.
        if (section.GRepeat <= 1) data.BitG.clear();
        unit = slotsOf(data);
        gapSlots = section.Repeat;
    } else if (section.GRepeat > 1) {
        // The short repeat code of the LIRC export, with its one-slot trailer written out.
        unit = std::string(kRepeatMarkSlots, '1') + std::string(kRepeatSpaceSlots, '0') + "1";
        gapSlots = section.GRepeat;
    }
    mod.Protocol = saved;
    mod.GenericKind = kind;
    mod.Toggle = toggle;
    // Off slots at the start of a repetition lengthen the gap before it.
    const auto leadingOff = static_cast<std::int32_t>(std::min(unit.find('1'), unit.size()));
    // With a Repeat of 20 and a unit that starts "001", the gap is 22 slots. SlotDurations drops
    // those two slots, so they have to be counted here.
    const std::int32_t gapMicros = unit.empty() ? kNoRepeatGapMicros : (gapSlots + leadingOff) * section.SendPls;
    std::vector<std::int32_t> once = SlotDurations(frame, section.SendPls);
    // Both parts now end in a space, so LearnedPronto has no filler space to add.
    EndWithSpace(once, gapMicros);
    std::vector<std::int32_t> repeat = SlotDurations(unit, section.SendPls);
    EndWithSpace(repeat, gapMicros);
    return LearnedPronto(CarrierHz(section), once, repeat);
}

}  // namespace zent::formats
