/*
 * Converts a coded remote into a section plan: slot patterns, gaps and one bit string per button.
 * ConvertLircdRemote first refuses kinds that cannot be expressed and sets aside unusable buttons,
 * then hands a Conversion to the method for RC6, biphase or space-encoded remotes. Each of these
 * lists the durations it must hit, lets FitSlot choose a slot length, and only then writes
 * patterns and gaps, which are counted in that slot. A returned text is the reason for refusal,
 * while nullopt means that the plan was filled. Choices worth telling the user are gathered in
 * Plan.Decisions along the way.
 */
#include "zent/formats/LircdToSection.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "zent/engine/DecodeSteps.h"
#include "zent/engine/DecodeTypes.h"
#include "zent/engine/Rc6Layout.h"
#include "zent/formats/LircdSignal.h"
#include "zent/formats/PlanButtons.h"
#include "zent/formats/SlotFit.h"

namespace zent::formats {
namespace {

// Kinds whose bits no slot pattern of a section can carry.
constexpr std::string_view kForeignKinds[] = {"RCMM", "XMP", "GRUNDIG", "BO", "SERIAL"};
// REPEAT and GREPEAT as gaps must lie above this (the protocol editor's rule), and fit 16 bits.
constexpr std::int32_t kShortestGapSlots = 17;
constexpr std::int32_t kLongestGapSlots = 32767;
// Where a remote names no gap: about what the NEC-like and SONY-like remotes leave.
constexpr std::int32_t kDefaultGapMicros = 40000;
// The section's fixed repeat code: sixteen carrier slots, four off, one on.
constexpr std::int32_t kRepeatMarkSlots = 16;
constexpr std::int32_t kRepeatSpaceSlots = 4;
// The third bit is the one the RC5 kind flips on every send.
constexpr std::size_t kToggleIndex = 2;
// An RC5 frame: two start bits, the toggle, five address and six command bits.
constexpr std::size_t kRc5FrameBits = 14;

std::string Marks(std::int32_t slots) { return std::string(static_cast<std::size_t>(slots), '1'); }
std::string Spaces(std::int32_t slots) { return std::string(static_cast<std::size_t>(slots), '0'); }

// The working state of one conversion. Remote is a reference, so the remote must outlive this
// object. Slots needs Section.SendPls, so it may be called only after the slot length has been
// chosen.
struct Conversion {
    const LircdRemote& Remote;
    Tolerance Tol;
    SectionPlan Plan;

    // The tolerance is taken from the smaller value, so the order of the two arguments does not
    // matter.
    bool Near(std::int32_t a, std::int32_t b) const { return std::abs(a - b) <= Tol.Of(std::min(a, b)); }
    std::int32_t Slots(std::int32_t micros) const { return SlotsFor(micros, Plan.Section.SendPls); }
    void Decide(std::string text) { Plan.Decisions.push_back(std::move(text)); }
};

// The conversions rely on what is checked here: One and Zero are dereferenced without a further
// test, there is at least one code bit, and pre_data, code and post_data together fit in 64 bits.
std::optional<std::string> KindProblem(const LircdRemote& r) {
    for (std::string_view kind : kForeignKinds)
        if (r.HasFlag(kind)) return std::string(kind) + " remotes cannot be expressed as a protocol section";
    if (!r.UnsupportedKeys.empty()) {
        std::string keys;
        // Only the key is named, without its values. With no space in the line, find gives npos
        // and substr takes the whole of it.
        for (const std::string& line : r.UnsupportedKeys) keys += (keys.empty() ? "" : ", ") + line.substr(0, line.find(' '));
        return "it uses " + keys + ", which a protocol section cannot express";
    }
    if (!r.RawCodes.empty()) return "raw_codes are read through the decoder, not as a coded remote";
    if (r.Codes.empty()) return "it has no buttons";
    if (!r.One || !r.Zero || r.One->Pulse + r.One->Space == 0 || r.Zero->Pulse + r.Zero->Space == 0)
        return "it has no one and zero durations";
    const std::int32_t total = r.PreDataBits + r.Bits + r.PostDataBits;
    if (r.Bits < 1 || total > 64) return "its code of " + std::to_string(total) + " bits cannot be read";
    return std::nullopt;
}

std::optional<std::string> ButtonProblem(const LircdRemote& r, const LircdButton& b) {
    if (const auto problem = CommandNameProblem(b.Name)) return *problem;
    if (!b.Then.empty()) return "it sends several codes, which one command cannot";
    // A shift by 64 is undefined, hence the first test; a 64-bit code cannot be too wide anyway.
    // With 12 bits, 0x1000 >> 12 is 1 and the button is left out, while 0xFFF passes.
    if (r.Bits < 64 && (b.Code >> r.Bits) != 0) return "its code has more than " + std::to_string(r.Bits) + " bits";
    return std::nullopt;
}

// The remote with only the buttons a command can hold; the others go to leftOut.
LircdRemote UsableButtons(const LircdRemote& remote, std::vector<LeftOutButton>& leftOut) {
    LircdRemote usable = remote;
    usable.Codes.clear();
    for (const LircdButton& b : remote.Codes) {
        if (const auto problem = ButtonProblem(remote, b)) {
            leftOut.push_back({b.Name, *problem});
        } else {
            usable.Codes.push_back(b);
        }
    }
    return usable;
}

// The frames differ in length where a one and a zero do, so every button is measured. The sum
// starts from a 64-bit zero, which makes accumulate add in 64 bits.
std::int64_t LongestFrameMicros(const LircdRemote& r) {
    std::int64_t longest = 0;
    for (const LircdButton& b : r.Codes) {
        const std::vector<std::int32_t> frame = LircdFrame(r, b.Code);
        longest = std::max(longest, std::accumulate(frame.begin(), frame.end(), std::int64_t{0}));
    }
    return longest;
}

// The carrier-off time between frames: the gap, or with CONST_LENGTH what the longest frame
// leaves of it.
std::int64_t GapMicros(Conversion& c) {
    const LircdRemote& r = c.Remote;
    if (r.Gap <= 0) {
        c.Decide("no gap given: " + std::to_string(kDefaultGapMicros) + " us between frames");
        return kDefaultGapMicros;
    }
    // A constant length counts the frame as part of the gap: with a gap of 108000 and a longest
    // frame of 67500, 40500 us remain. The section holds one gap for all its buttons, so shorter
    // frames end up with a shorter total. If the longest frame exceeds the gap the result is
    // negative, and GapSlots raises it to the minimum.
    return r.HasFlag("CONST_LENGTH") ? r.Gap - LongestFrameMicros(r) : r.Gap;
}

// Divides by SendPls, so the slot length must be set first. A gap of 40000 us at 500 us per slot
// becomes 80 slots. Values outside the limits are clamped, not refused, and the change is noted as
// a decision. The clamp also makes the cast to 16 bits fit.
std::int16_t GapSlots(Conversion& c, std::int64_t micros) {
    const auto wanted = static_cast<std::int64_t>(std::llround(static_cast<double>(micros) / c.Plan.Section.SendPls));
    const std::int64_t slots = std::clamp<std::int64_t>(wanted, kShortestGapSlots, kLongestGapSlots);
    if (slots != wanted) c.Decide("the gap of " + std::to_string(micros) + " us becomes " + std::to_string(slots) + " slots");
    return static_cast<std::int16_t>(slots);
}

// A half of length 0 is never sent, so it makes no demand. The 0 given as slot count leaves the
// count open, unlike the fixed counts used for trailers, biphase halves and repeat codes.
void AddPair(std::vector<SlotDemand>& demands, const std::optional<LircdPair>& pair) {
    if (!pair) return;
    if (pair->Pulse > 0) demands.push_back({pair->Pulse, 0});
    if (pair->Space > 0) demands.push_back({pair->Space, 0});
}

std::string FitRefusal(const Conversion& c) {
    return "no slot length from 100 us makes every duration a whole number of slots within eps " +
           std::to_string(c.Tol.EpsPercent) + "% / aeps " + std::to_string(c.Tol.AepsMicros) + " us";
}

std::string SlotDecision(const SlotChoice& choice) {
    // WorstShare is a fraction: 0.42 is shown as 42%.
    return "slot length " + std::to_string(choice.SlotMicros) + " us (every duration within " +
           std::to_string(static_cast<int>(std::lround(choice.WorstShare * 100))) + "% of its tolerance)";
}

// Returns an empty text when the monitor accepts the length, and the caller then adds no decision.
std::string MonitorNote(std::int16_t family, std::int32_t bits) {
    if (engine::MonitorBitCountAccepted(static_cast<std::size_t>(bits), family)) return {};
    return "the receive monitor ignores " + std::to_string(bits) + "-bit " + engine::FamilyName(family) +
           " codes; the recording view finds them";
}

// Bits told apart by the length of either the pulse or the space, never both. For a one of 560
// 1690 and a zero of 560 560 the pulses are alike and the spaces are not, so this is pulse
// distance with the one as the long bit. From there on the code works with long and short bits,
// since the section's 1 must be the long one.
std::optional<std::string> ConvertSpaceEncoded(Conversion& c) {
    const LircdRemote& r = c.Remote;
    const LircdPair one = *r.One;
    const LircdPair zero = *r.Zero;
    const bool marksAlike = c.Near(one.Pulse, zero.Pulse);
    const bool spacesAlike = c.Near(one.Space, zero.Space);
    if (marksAlike && spacesAlike) return "its one and zero cannot be told apart";
    if (!marksAlike && !spacesAlike) return "its one and zero differ in both pulse and space";
    c.Plan.Family = marksAlike ? engine::kFamilyPulseDistance : engine::kFamilyPulseWidth;
    const bool oneIsLong = marksAlike ? one.Space > zero.Space : one.Pulse > zero.Pulse;
    if (!oneIsLong) c.Decide("the decoder reads the longer bit as 1: every bit of the codes is inverted");
    const LircdPair& longBit = oneIsLong ? one : zero;
    const LircdPair& shortBit = oneIsLong ? zero : one;

    std::vector<SlotDemand> demands;
    AddPair(demands, r.Header);
    if (r.Plead > 0) demands.push_back({r.Plead, 0});
    AddPair(demands, longBit);
    AddPair(demands, shortBit);
    // The kind with a trailer sends it as one slot.
    if (r.Ptrail > 0) demands.push_back({r.Ptrail, 1});
    std::optional<SlotChoice> choice;
    bool repeatCode = false;
    // The section's repeat code has a fixed shape, so it is tried as two more demands on the slot
    // length. It comes into question only with a trailer and without REPEAT_HEADER.
    if (r.Repeat && r.Ptrail > 0 && !r.HasFlag("REPEAT_HEADER")) {
        std::vector<SlotDemand> withRepeat = demands;
        withRepeat.push_back({r.Repeat->Pulse, kRepeatMarkSlots});
        withRepeat.push_back({r.Repeat->Space, kRepeatSpaceSlots});
        choice = FitSlot(withRepeat, c.Tol);
        repeatCode = choice.has_value();
    }
    // A repeat code that does not fit must not cost the whole remote: the fit is tried again
    // without it, and a held key then repeats the frame.
    if (!choice) choice = FitSlot(demands, c.Tol);
    if (!choice) return FitRefusal(c);
    if (r.Repeat && !repeatCode) {
        c.Decide("its repeat code " + std::to_string(r.Repeat->Pulse) + " " + std::to_string(r.Repeat->Space) +
                 " cannot be the section's repeat code: a held key repeats the whole frame");
    }
    engine::ProtocolDefinition& s = c.Plan.Section;
    // Must come before the patterns and gaps below, since Slots and GapSlots both divide by it.
    s.SendPls = choice->SlotMicros;
    c.Decide(SlotDecision(*choice));
    if (r.Header) s.BitG = Marks(c.Slots(r.Header->Pulse)) + Spaces(c.Slots(r.Header->Space));
    if (r.Plead > 0) s.BitG += Marks(c.Slots(r.Plead));
    // With neither header nor plead the leader still gets a pattern, a single empty slot.
    if (s.BitG.empty()) s.BitG = "0";
    s.Bit1 = Marks(c.Slots(longBit.Pulse)) + Spaces(c.Slots(longBit.Space));
    s.Bit0 = Marks(c.Slots(shortBit.Pulse)) + Spaces(c.Slots(shortBit.Space));
    // A trailer selects kind 0 for both families. Without one, pulse width takes kind 1 and pulse
    // distance kind 3.
    s.Gproto = r.Ptrail > 0 ? 0 : (c.Plan.Family == engine::kFamilyPulseWidth ? 1 : 3);
    const std::int16_t gap = GapSlots(c, GapMicros(c));
    // With a repeat code the gap goes into GRepeat and Repeat is 0. Otherwise Repeat holds the
    // gap, and GRepeat says how the frame comes again: 1 for NO_HEAD_REP, or else the gap.
    if (repeatCode) {
        s.Repeat = 0;
        s.GRepeat = gap;
    } else {
        s.Repeat = gap;
        s.GRepeat = r.HasFlag("NO_HEAD_REP") ? 1 : gap;
    }
    for (const LircdButton& b : r.Codes) {
        std::string bits = SentBits(r, b.Code);
        // When the zero is the longer bit, the codes must be flipped to match Bit1 and Bit0, which
        // were built from the long and the short bit above.
        if (!oneIsLong)
            for (char& bit : bits) bit = bit == '1' ? '0' : '1';
        c.Plan.Commands.push_back({b.Name, bits});
    }
    return std::nullopt;
}

// The n-th bit sent (0-based) that toggles, or nothing unless exactly one does.
std::optional<std::size_t> ToggleIndex(const LircdRemote& r) {
    // toggle_bit counts from 1 and is used only when there is no mask. It is not compared with the
    // code length here, so the index may lie past the end; ToggleProblem checks that.
    if (r.ToggleBitMask == 0 && r.ToggleBit > 0) return static_cast<std::size_t>(r.ToggleBit - 1);
    const std::string mask = SentMaskBits(r, r.ToggleBitMask);
    // With neither key given the mask is all zeros, the count is 0 and the result is empty.
    if (std::count(mask.begin(), mask.end(), '1') != 1) return std::nullopt;
    return mask.find('1');
}

// The RC5 kind flips the third bit of the code (with plead) on every send: the remote's
// toggle must be that bit. A remote that names none, with a frame of RC5's length, is taken
// to be the RC5 it looks like.
std::optional<std::string> ToggleProblem(Conversion& c, std::size_t prefixBits) {
    const LircdRemote& r = c.Remote;
    const auto sent = static_cast<std::size_t>(r.PreDataBits + r.Bits + r.PostDataBits);
    // With plead as the first bit, a code of 13 bits makes 1 + 13 = 14 and passes without a named
    // toggle.
    if (r.ToggleBit == 0 && r.ToggleBitMask == 0 && prefixBits + sent == kRc5FrameBits) {
        c.Decide("no toggle bit named: the third bit toggles, as in every RC5 frame");
        return std::nullopt;
    }
    const std::optional<std::size_t> toggle = ToggleIndex(r);
    if (toggle && *toggle >= sent) {
        return "its toggle_bit " + std::to_string(*toggle + 1) + " lies beyond its code of " + std::to_string(sent) +
               " bits";
    }
    // The toggle's index is within the sent bits, so the plead bit is added first. With plead,
    // toggle_bit 2 is index 1 and 1 + 1 = 2, the third bit; without plead it must be toggle_bit 3.
    if (!toggle || prefixBits + *toggle != kToggleIndex) {
        return "a biphase remote needs toggle_bit_mask naming one bit, the third of the code with plead "
               "(the bit the RC5 kind flips)";
    }
    return std::nullopt;
}

// Fits every half bit to one slot, checks that the toggle lies where the section flips it, and
// stores the codes with plead put in front as a bit.
std::optional<std::string> ConvertBiphase(Conversion& c) {
    const LircdRemote& r = c.Remote;
    if (r.Header) return "a biphase remote with a header cannot be expressed";
    // Each half of a biphase bit is one slot, however unevenly a recording measured the two.
    std::vector<SlotDemand> demands;
    for (const LircdPair& pair : {*r.One, *r.Zero}) {
        demands.push_back({pair.Pulse, 1});
        demands.push_back({pair.Space, 1});
    }
    // plead is the visible half of a first "1" bit, whose space half nobody sees.
    std::string prefix;
    if (r.Plead > 0) {
        if (!c.Near(r.Plead, r.One->Pulse)) return "its plead is not the pulse half of a one";
        prefix = "1";
        demands.push_back({r.Plead, 1});
    }
    const std::optional<SlotChoice> choice = FitSlot(demands, c.Tol);
    if (!choice) return FitRefusal(c);
    // Must pass before the codes are written: it ensures at least three bits with the prefix, so
    // the write to kToggleIndex below stays inside the string.
    if (const auto problem = ToggleProblem(c, prefix.size())) return problem;
    c.Plan.Family = engine::kFamilyBiphase;
    engine::ProtocolDefinition& s = c.Plan.Section;
    s.SendPls = choice->SlotMicros;
    c.Decide(SlotDecision(*choice));
    s.Gproto = 2;
    s.BitG = "0";
    // Mark then space for a 0 and the reverse for a 1, the same order in which LircdFrame sends
    // the halves.
    s.Bit0 = "10";
    s.Bit1 = "01";
    s.Repeat = GapSlots(c, GapMicros(c));
    s.GRepeat = 0;
    if (!prefix.empty()) c.Decide("plead is the first bit of every code: a 1");
    for (const LircdButton& b : r.Codes) {
        std::string bits = prefix + SentBits(r, b.Code);
        bits[kToggleIndex] = '0';  // stored with the toggle cleared, as the decoder reads it
        c.Plan.Commands.push_back({b.Name, bits});
    }
    return std::nullopt;
}

// RC6 in the section of kind 4: LIRC writes its bits in the opposite phase of RC6's own, so
// each is inverted; the toggles are stored cleared, as the decoder reads them.
std::optional<std::string> ConvertRc6(Conversion& c) {
    const LircdRemote& r = c.Remote;
    const auto sent = static_cast<std::size_t>(r.PreDataBits + r.Bits + r.PostDataBits);
    // The length is checked over all three fields together, so 16 bits of pre_data and 21 code
    // bits count as 37.
    if (!engine::IsRc6Length(sent))
        return "an RC6 remote of " + std::to_string(sent) + " bits (the receive monitor reads 21 and 37)";
    if (!r.Header) return "an RC6 remote without its header";
    std::vector<SlotDemand> demands;
    for (const LircdPair& pair : {*r.One, *r.Zero}) {
        demands.push_back({pair.Pulse, 1});
        demands.push_back({pair.Space, 1});
    }
    // The leader's two parts have fixed slot counts, so together with the half bits they leave
    // only the slot length to be found.
    demands.push_back({r.Header->Pulse, engine::kRc6LeaderMarkUnits});
    demands.push_back({r.Header->Space, engine::kRc6LeaderSpaceUnits});
    const std::optional<SlotChoice> choice = FitSlot(demands, c.Tol);
    if (!choice) return FitRefusal(c);
    c.Plan.Family = engine::kFamilyRc6;
    engine::ProtocolDefinition& s = c.Plan.Section;
    s.SendPls = choice->SlotMicros;
    c.Decide(SlotDecision(*choice));
    s.Gproto = engine::kFamilyRc6;
    s.BitG = Marks(engine::kRc6LeaderMarkUnits) + Spaces(engine::kRc6LeaderSpaceUnits);
    // The opposite of the patterns in ConvertBiphase, which is why the bits are flipped when the
    // commands are stored.
    s.Bit0 = "01";
    s.Bit1 = "10";
    s.Repeat = GapSlots(c, GapMicros(c));
    s.GRepeat = s.Repeat;  // above 1: each repetition a whole frame, with its leader
    c.Decide("RC6: the bits as LIRC writes them inverted (LIRC's 0 is RC6's 1), the toggles stored as 0");
    for (const LircdButton& b : r.Codes) {
        // The order matters: the bits are flipped to RC6's own phase first, and only then are the
        // toggles cleared. The other way round, a cleared toggle would be flipped to 1.
        c.Plan.Commands.push_back({b.Name, engine::Rc6StoredCode(Rc6PhaseFlipped(SentBits(r, b.Code)))});
    }
    return std::nullopt;
}

std::optional<std::string> ConvertByKind(Conversion& c) {
    // RC6 is tested first, so a remote that carries both its flag and a biphase one is converted
    // as RC6.
    if (IsRc6(c.Remote)) return ConvertRc6(c);
    return IsBiphase(c.Remote) ? ConvertBiphase(c) : ConvertSpaceEncoded(c);
}

}  // namespace

// One frame followed by its gap, for a single button. With CONST_LENGTH the gap is what this
// button's own frame leaves, whereas GapMicros uses the longest frame of the remote.
std::vector<std::int32_t> LircdButtonSignal(const LircdRemote& remote, std::uint64_t code) {
    std::vector<std::int32_t> signal = LircdFrame(remote, code);
    const std::int64_t frame = std::accumulate(signal.begin(), signal.end(), std::int64_t{0});
    std::int64_t gap = remote.Gap > 0 ? remote.Gap : kDefaultGapMicros;
    if (remote.HasFlag("CONST_LENGTH")) gap -= frame;
    // Held between 1 and 160000 us: a frame longer than its constant length still gets a closing
    // space, and a very long gap is cut.
    signal.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(gap, 1, kDefaultGapMicros * 4)));
    return signal;
}

PlanResult ConvertLircdRemote(const LircdRemote& given) {
    const std::string where = "remote \"" + given.Name + "\"";
    if (const auto problem = KindProblem(given)) return {std::nullopt, where + ": " + *problem};
    SectionPlan plan;
    plan.Source = where;
    plan.Decisions = given.Notes;
    const LircdRemote remote = UsableButtons(given, plan.LeftOut);
    // The conversions and the look at the first command below need at least one button. When all
    // were left out, the plan goes to Checked with the reasons in LeftOut.
    if (remote.Codes.empty()) return Checked(std::move(plan), FailedButtons::LeaveOut);
    // The plan is moved into c, so from here on c.Plan is the one to use. c also refers to the
    // local remote, with only its usable buttons, and not to the one given.
    Conversion c{remote, Tolerance{remote.Eps, remote.Aeps}, std::move(plan)};
    c.Plan.Section.Name = remote.Name;
    c.Plan.Section.Description = "lircd.conf remote " + remote.Name;
    if (remote.Eps == kLircdDefaultEps && remote.Aeps == kLircdDefaultAeps)
        c.Decide("tolerance eps 30% / aeps 100 us");
    if (const auto problem = ConvertByKind(c))
        return {std::nullopt, where + ": " + *problem};
    // Codes compared as stored: a biphase code with its toggle set is the same command.
    LeaveOutRepeatedNames(c.Plan);
    NoteSharedCodes(c.Plan);
    // Every command is built from the same field widths and prefix, so the first one's length
    // stands for all.
    const std::string note = MonitorNote(c.Plan.Family, static_cast<std::int32_t>(c.Plan.Commands.front().Bits.size()));
    if (!note.empty()) c.Decide(note);
    return {std::move(c.Plan), {}};
}

}  // namespace zent::formats
