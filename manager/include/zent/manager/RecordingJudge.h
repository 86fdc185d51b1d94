// One capture of the recording view judged: cut to its signal, decoded by the engine's
// recording pipeline and validated as a new code needs before it may be stored. The window's
// Record button and the host's learn share it, so both say the same about the same press.
#pragma once

#include <string>

#include "zent/engine/DecodeTypes.h"
#include "zent/engine/ZentMod.h"

namespace zent::manager {

// A sample lasts about this long at a calibrated ProcDelay; the view shows times with it.
inline constexpr int kMicrosPerSample = 55;

enum class CaptureOutcome {
    Nothing,    // the driver captured nothing, or only silence
    Short,      // the signal is shorter than an analysis needs
    Decoded,    // handed to the recording pipeline: see Decoded.Outcome
};

// What the validation made of a decoded code.
enum class CodeVerdict {
    None,        // nothing decodable: the validation is unchanged
    Known,       // a stored command
    Validated,   // a new code, seen twice alike: it may be stored
    FirstPress,  // a new code seen once: the next press must repeat it
    Mismatch,    // a new code that differs from the one before: the pair starts again
};

struct JudgedCapture {
    CaptureOutcome Outcome = CaptureOutcome::Nothing;
    std::string Buffer;  // the capture cut to its signal and the silence after it
    engine::DecodedCommand Decoded;
    CodeVerdict Verdict = CodeVerdict::None;
};

// The capture cut to its signal and 30 bytes of silence (whole when the signal reaches into
// the last 30 bytes).
std::string CutToSignal(const std::string& buffer);

// Judges capture and updates engine.ValidationState as the recording view does.
JudgedCapture JudgeCapture(engine::ZentMod& engine, const engine::RecordingCapture& capture);

// The recording view's verdict in words, for a person who cannot see the code box colour.
std::string VerdictText(const JudgedCapture& judged);

}  // namespace zent::manager
