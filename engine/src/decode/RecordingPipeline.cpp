// The recording pipeline: a whole recording decoded into up to two sequences, with
// everything the recording view shows.
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {

namespace {

// A single-sequence code this short is not a command.
constexpr std::size_t kShortestSingleCode = 7;

}  // namespace

DecodedCommand ZentMod::DecodeRecordedCommand(const std::string& recording) {
    DecodedCommand result;
    const std::string samples = ExpandSamples(recording);
    if (std::optional<DecodedCommand> rc6 = DecodeRc6Recording(samples)) return *rc6;
    if (!AnalyseTiming(samples)) {
        result.Outcome = RecordingOutcome::NoTiming;
        return result;
    }
    result.CodingFamily = GenericKind;
    result.UnitLength = UnitLength;
    if (GenericKind == kFamilyUnknown) {
        result.Outcome = RecordingOutcome::UnknownFamily;
        return result;
    }
    // The view shows these as soon as the family is known, so a code that then proves too
    // short keeps them.
    if (GenericKind != kFamilyBiphase) result.Toggle = "N";
    const std::string symbols = BuildRecordingSymbols(samples, &result.Runs);
    const SequenceSplit split = SplitSequences(DecodeRecording(symbols, GenericKind), GenericKind);
    if (GenericKind == kFamilyPulseDistance) result.SyncType = split.SyncType;
    result.FirstSequence = split.First;
    result.SecondSequence = split.Second;
    result.Multisequence = split.First == split.Second ? "Y" : "N";
    result.BitCount = static_cast<std::int16_t>(split.First.size());
    // Two empty sequences are equal too, but an empty code is never a command.
    const bool singleAndShort =
        result.Multisequence == "N" && split.First.size() < kShortestSingleCode;
    if (split.First.empty() || singleAndShort) {
        result.Code = split.First;
        result.Outcome = RecordingOutcome::TooShort;
        return result;
    }
    result.Found = LookupCode(split.First);
    if (result.Found) {
        result.ProtocolName = CurrentProtocol;
        result.CommandName = CurrentCommand;
    }
    const CodeFields fields = ExtractFields(split.First, GenericKind);
    result.Code = fields.Code;
    result.Toggle = fields.Toggle;
    result.Address = fields.Address;
    result.Command = fields.Command;
    if (GenericKind != kFamilyPulseDistance) result.SyncType = fields.SyncType;
    result.Outcome = RecordingOutcome::Decoded;
    return result;
}

}  // namespace zent::engine
