// RC6 through both pipelines: looked for before the described analysis, so a capture that
// holds no whole RC6 frame goes on exactly as before.
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/Rc6Layout.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

// The fields the recording view shows: the last 16 data bits as address and command.
constexpr std::size_t kFieldBits = 8;

std::optional<std::int16_t> FieldAt(const std::string& bits, std::size_t fromEnd) {
    if (bits.size() < fromEnd) return std::nullopt;
    return BinaryToInteger(std::string_view(bits).substr(bits.size() - fromEnd, kFieldBits));
}

}  // namespace

std::vector<Rc6Frame> ZentMod::TakeRc6Frames(const std::string& samples) {
    std::vector<Rc6Frame> frames = FindRc6Frames(samples, 2);
    if (frames.empty()) return frames;
    GenericKind = kFamilyRc6;
    UnitLength = frames.front().UnitLength;
    Units = {UnitLength, 0, 0, 0};
    return frames;
}

std::optional<MonitorDecode> ZentMod::DecodeRc6Capture(const std::string& samples) {
    const std::vector<Rc6Frame> frames = TakeRc6Frames(samples);
    if (frames.empty()) return std::nullopt;
    MonitorDecode result;
    result.CodingFamily = kFamilyRc6;
    result.Code = Rc6StoredCode(frames.front().Bits);
    // A held key repeats the same frame; a next frame that reads otherwise leaves both in doubt.
    const bool agrees = frames.size() < 2 || Rc6StoredCode(frames[1].Bits) == result.Code;
    result.Outcome = agrees ? MonitorOutcome::Decoded : MonitorOutcome::NoFrame;
    return result;
}

std::optional<DecodedCommand> ZentMod::DecodeRc6Recording(const std::string& samples) {
    const std::vector<Rc6Frame> frames = TakeRc6Frames(samples);
    if (frames.empty()) return std::nullopt;
    DecodedCommand result;
    result.CodingFamily = kFamilyRc6;
    result.UnitLength = UnitLength;
    BuildRecordingSymbols(samples, &result.Runs);
    result.FirstSequence = frames.front().Bits;
    result.SecondSequence = frames.size() > 1 ? frames[1].Bits : std::string();
    result.Multisequence = result.FirstSequence == result.SecondSequence ? "Y" : "N";
    result.SyncType = "0";
    result.Toggle = Rc6Toggle(result.FirstSequence);
    result.Code = Rc6StoredCode(result.FirstSequence);
    result.BitCount = static_cast<std::int16_t>(result.Code.size());
    result.Address = FieldAt(result.Code, 2 * kFieldBits);
    result.Command = FieldAt(result.Code, kFieldBits);
    if (result.Code.size() != kRc6Mode0Bits) result.Address = result.Command = std::nullopt;
    result.Found = LookupCode(result.Code);
    if (result.Found) {
        result.ProtocolName = CurrentProtocol;
        result.CommandName = CurrentCommand;
    }
    result.Outcome = RecordingOutcome::Decoded;
    return result;
}

}  // namespace zent::engine
