// The monitor pipeline: one complete frame of a capture taken while a key is held.
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {

namespace {

// SONY and RC5 remotes send each press as repeated whole frames; where the capture holds the
// next one too, it must read the same, so a frame a receiver's timing garbled is not taken
// for another key. A capture of one frame is read as it is.
bool RepeatsItsFrames(std::int16_t family) {
    return family == kFamilyPulseWidth || family == kFamilyBiphase;
}

}  // namespace

bool ZentMod::NextFrameAgrees(const std::string& samples, const std::string& code) const {
    if (!RepeatsItsFrames(GenericKind)) return true;
    const std::vector<std::string> frames = BuildMonitorFrames(samples, Units, 2);
    if (frames.size() < 2) return true;
    return DecodeFrame(frames[1], GenericKind) == code;
}

MonitorDecode ZentMod::DecodeMonitorCapture(const std::string& capture) {
    MonitorDecode result;
    const std::optional<std::string> trimmed = TrimMonitorCapture(capture);
    if (!trimmed) {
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
    if (GenericKind == kFamilyUnknown) {
        result.Outcome = MonitorOutcome::UnknownFamily;
        return result;
    }
    if (!FrameFitsFamily(*frame, GenericKind)) {
        result.Outcome = MonitorOutcome::NoFrame;
        return result;
    }
    result.Code = DecodeFrame(*frame, GenericKind);
    if (!NextFrameAgrees(samples, result.Code)) {
        result.Outcome = MonitorOutcome::NoFrame;
        return result;
    }
    result.Outcome = MonitorBitCountAccepted(result.Code.size(), GenericKind)
                         ? MonitorOutcome::Decoded
                         : MonitorOutcome::WrongBitCount;
    return result;
}

}  // namespace zent::engine
