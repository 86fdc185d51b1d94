// The monitor pipeline: one complete frame of a capture taken while a key is held.
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {

// Each step needs the one before it, and the first to fail sets Outcome and ends the decoding.
// GenericKind and UnitLength stay changed in the engine once the timing was usable.
MonitorDecode ZentMod::DecodeMonitorCapture(const std::string& capture) {
    MonitorDecode result;
    const std::optional<std::string> trimmed = TrimMonitorCapture(capture);
    if (!trimmed) {
        // A capture that is empty or holds only zero bytes counts as silent; a single other byte
        // makes it too short instead.
        const bool silent = capture.find_first_not_of('\0') == std::string::npos;
        result.Outcome = silent ? MonitorOutcome::NoSignal : MonitorOutcome::TooShort;
        return result;
    }
    const std::string samples = ExpandSamples(*trimmed);
    if (!AnalyseTiming(samples)) {
        result.Outcome = MonitorOutcome::NoTiming;
        return result;
    }
    result.CodingFamily = GenericKind;
    const std::optional<std::string> frame = BuildMonitorFrame(samples);
    if (!frame) {
        result.Outcome = SamplesEndInMark(samples) ? MonitorOutcome::EndsInMark
                                                   : MonitorOutcome::NoFrame;
        return result;
    }
    // Tested after the frame, so a capture with neither a frame nor a known family reports the
    // missing frame.
    if (GenericKind == kFamilyUnknown) {
        result.Outcome = MonitorOutcome::UnknownFamily;
        return result;
    }
    result.Code = DecodeFrame(*frame, GenericKind);
    // Code keeps the decoded bits even when their count is refused, as with 11 bits for
    // kFamilyPulseWidth, which needs 12.
    result.Outcome = MonitorBitCountAccepted(result.Code.size(), GenericKind)
                         ? MonitorOutcome::Decoded
                         : MonitorOutcome::WrongBitCount;
    return result;
}

}  // namespace zent::engine
