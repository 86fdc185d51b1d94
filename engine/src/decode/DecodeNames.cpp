// The names under which families and monitor outcomes are shown.
#include "zent/engine/DecodeTypes.h"

namespace zent::engine {

// Returns string literals, so the caller frees nothing and never gets null: a number without a
// case of its own reads "UNK".
const char* FamilyName(std::int16_t family) {
    switch (family) {
        case kFamilyPulseDistance: return "NEC";
        case kFamilyPulseWidth: return "SONY";
        case kFamilyBiphase: return "RC5";
        case kFamilyRc6: return "RC6";
        default: return "UNK";
    }
}

const char* MonitorOutcomeText(MonitorOutcome outcome) {
    switch (outcome) {
        case MonitorOutcome::Decoded: return "decoded";
        // DecodeMonitorCapture picks this when trimming fails and the capture is empty or holds
        // only zero bytes.
        case MonitorOutcome::NoSignal: return "nothing was received";
        case MonitorOutcome::TooShort: return "the capture is shorter than 50 bytes";
        case MonitorOutcome::NoTiming: return "no usable timing (peaks missing or too far apart)";
        case MonitorOutcome::EndsInMark: return "the capture ends inside a mark";
        // Also the outcome for a frame that does not fit its family or that FrameConfirmed turns
        // down.
        case MonitorOutcome::NoFrame: return "no complete frame between two separators";
        case MonitorOutcome::UnknownFamily: return "unknown protocol family";
        case MonitorOutcome::WrongBitCount: return "the bit count does not suit the family";
    }
    return "unknown outcome";
}

}  // namespace zent::engine
