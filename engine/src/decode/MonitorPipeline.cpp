// The monitor pipeline: one complete frame of a capture taken while a key is held.
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {

namespace {

// SONY and RC5 remotes send each press as repeated whole frames, so a frame that a receiver's
// timing left in doubt can wait for the next one.
bool RepeatsItsFrames(std::int16_t family) {
    return family == kFamilyPulseWidth || family == kFamilyBiphase;
}

// The frame reads as code also with the receiver's stretch a sample more and a sample less: no
// run of it lies on the edge between two unit counts (separators stay where they are).
bool FrameIsSteady(const std::string& samples, RunUnits units, std::int16_t family, const std::string& code) {
    for (const int change : {-1, 1}) {
        RunUnits moved = units;
        moved.Doubt = static_cast<std::int16_t>(change);
        const std::optional<std::string> frame = BuildMonitorFrame(samples, moved);
        if (!frame || DecodeFrame(*frame, family) != code) return false;
    }
    return true;
}

}  // namespace

bool ZentMod::FrameConfirmed(const std::string& samples, const std::vector<std::string>& frames,
                             const std::string& code) const {
    // For the families that repeat whole frames, the next frame in the capture must read the
    // same; without one, and for the others, the frame must be steady.
    if (RepeatsItsFrames(GenericKind) && frames.size() >= 2) return DecodeFrame(frames[1], GenericKind) == code;
    return FrameIsSteady(samples, Units, GenericKind, code);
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
    if (std::optional<MonitorDecode> rc6 = DecodeRc6Capture(samples)) return *rc6;
    if (!AnalyseTiming(samples)) {
        result.Outcome = MonitorOutcome::NoTiming;
        return result;
    }
    result.CodingFamily = GenericKind;
    // The first frame is the one decoded; the second, where the capture holds one, confirms it.
    const std::vector<std::string> frames = BuildMonitorFrames(samples, Units, 2);
    if (frames.empty()) {
        result.Outcome = SamplesEndInMark(samples) ? MonitorOutcome::EndsInMark
                                                   : MonitorOutcome::NoFrame;
        return result;
    }
    if (GenericKind == kFamilyUnknown) {
        result.Outcome = MonitorOutcome::UnknownFamily;
        return result;
    }
    if (!FrameFitsFamily(frames.front(), GenericKind)) {
        result.Outcome = MonitorOutcome::NoFrame;
        return result;
    }
    result.Code = DecodeFrame(frames.front(), GenericKind);
    if (!FrameConfirmed(samples, frames, result.Code)) {
        result.Outcome = MonitorOutcome::NoFrame;
        return result;
    }
    result.Outcome = MonitorBitCountAccepted(result.Code.size(), GenericKind)
                         ? MonitorOutcome::Decoded
                         : MonitorOutcome::WrongBitCount;
    return result;
}

}  // namespace zent::engine
