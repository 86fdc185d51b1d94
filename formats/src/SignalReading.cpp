/*
 * Plays a list of durations to a simulated driver and runs the engine's recording steps over what
 * that driver captured: capture, trim, then decode. A step that yields nothing ends the reading
 * with a reason in place of a command, so a result carries one or the other. The simulator and the
 * engine object live only for one call, so no state passes between readings.
 */
#include "zent/formats/SignalReading.h"

#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::formats {
namespace {

// The key is pressed a little after the Record button.
constexpr std::int64_t kPressDelayMicros = 1000;

std::string OutcomeReason(const engine::DecodedCommand& d) {
    switch (d.Outcome) {
        case engine::RecordingOutcome::NoTiming: return "no usable timing (peaks missing or too far apart)";
        case engine::RecordingOutcome::UnknownFamily:
            return "the timing fits no family (UNK, unit length " + std::to_string(d.UnitLength) + " samples)";
        case engine::RecordingOutcome::TooShort:
            return "the code is too short (" + std::to_string(d.BitCount) + " bits)";
        // ReadSignal asks for a reason only after ruling this outcome out, so the empty text below
        // never stands as a refusal.
        case engine::RecordingOutcome::Decoded: break;
    }
    return {};
}

}  // namespace

SignalReading ReadSignal(const std::vector<std::int32_t>& durations, std::int16_t procDelay,
                         const std::string& configText) {
    sim::SimKavrin sim;
    // The signal has to be queued before CaptureRecording runs, since the capture reads from this
    // same simulator.
    const sim::SimStatus put = sim.PutSignal(durations, sim.NowMicros() + kPressDelayMicros);
    if (!put.Ok) return {std::nullopt, put.Error};
    engine::ZentMod mod("/nonexistent", sim);
    mod.ConfigText = configText;
    mod.Settings.ProcDelay = procDelay;
    const engine::RecordingCapture capture = mod.CaptureRecording(engine::kStandardReceiver);
    if (capture.Result == 0) return {std::nullopt, "nothing was received"};
    const std::optional<std::string> trimmed = engine::TrimRecording(capture.Buffer);
    if (!trimmed) return {std::nullopt, "the recording is shorter than 50 bytes"};
    engine::DecodedCommand decoded = mod.DecodeRecordedCommand(*trimmed);
    if (decoded.Outcome != engine::RecordingOutcome::Decoded) return {std::nullopt, OutcomeReason(decoded)};
    return {std::move(decoded), {}};
}

}  // namespace zent::formats
