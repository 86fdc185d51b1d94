#include "zent/manager/RecordingJudge.h"

#include <algorithm>

namespace zent::manager {
namespace {

// Silence kept after the last signal byte, and the shortest capture worth analysing.
constexpr std::size_t kSilenceBytes = 30;
constexpr std::size_t kShortestBytes = 50;

bool OnlyZeros(const std::string& buffer) {
    return std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == '\0'; });
}

// A new code seen once waits for a second press with the same code.
CodeVerdict ValidateNewCode(engine::CodeValidation& v, const std::string& code) {
    const bool confirmed = v.PendingCount == 1 && code == v.PendingCode;
    const bool first = v.PendingCount == 0;
    if (first) {
        v.PendingCode = code;
        v.PendingCount = 1;
    } else if (!confirmed) {
        // A different code at the second press: the next capture starts a new pair.
        v.PendingCount = 0;
    }
    // Once confirmed, PendingCount stays 1: every further capture alike validates again.
    v.Validated = confirmed;
    if (confirmed) return CodeVerdict::Validated;
    return first ? CodeVerdict::FirstPress : CodeVerdict::Mismatch;
}

CodeVerdict Validate(engine::CodeValidation& v, const engine::DecodedCommand& d) {
    const bool repeated = d.Multisequence == "Y";
    if (d.Found) {
        // Two equal sequences of a known code leave the validation as it was.
        if (!repeated) {
            v.Validated = true;
            v.PendingCount = 0;
        }
        return CodeVerdict::Known;
    }
    if (!repeated) return ValidateNewCode(v, d.FirstSequence);
    v.Validated = true;
    v.PendingCount = 0;
    return CodeVerdict::Validated;
}

}  // namespace

std::string CutToSignal(const std::string& buffer) {
    const std::size_t last = buffer.find_last_not_of('\0');
    const std::size_t keep = last == std::string::npos ? 0 : last + 1 + kSilenceBytes;
    return keep < buffer.size() ? buffer.substr(0, keep) : buffer;
}

JudgedCapture JudgeCapture(engine::ZentMod& engine, const engine::RecordingCapture& capture) {
    JudgedCapture judged;
    judged.Buffer = capture.Buffer;
    // A capture the driver calls a success but that holds no signal counts as none.
    if (capture.Result == 0 || OnlyZeros(capture.Buffer)) return judged;
    judged.Buffer = CutToSignal(capture.Buffer);
    if (judged.Buffer.size() < capture.Buffer.size() && judged.Buffer.size() < kShortestBytes) {
        judged.Outcome = CaptureOutcome::Short;
        return judged;
    }
    judged.Outcome = CaptureOutcome::Decoded;
    judged.Decoded = engine.DecodeRecordedCommand(judged.Buffer);
    if (judged.Decoded.Outcome == engine::RecordingOutcome::Decoded)
        judged.Verdict = Validate(engine.ValidationState, judged.Decoded);
    return judged;
}

std::string VerdictText(const JudgedCapture& judged) {
    if (judged.Outcome == CaptureOutcome::Nothing) return "Nothing was received.";
    if (judged.Outcome == CaptureOutcome::Short) return "The signal was too short to analyse.";
    switch (judged.Decoded.Outcome) {
    case engine::RecordingOutcome::NoTiming: return "The timing could not be analysed.";
    case engine::RecordingOutcome::UnknownFamily: return "Unknown protocol family (UNK).";
    case engine::RecordingOutcome::TooShort: return "Too few bits for a command.";
    case engine::RecordingOutcome::Decoded: break;
    }
    switch (judged.Verdict) {
    case CodeVerdict::Known:
        return "Already stored as " + judged.Decoded.ProtocolName + "&" + judged.Decoded.CommandName + ".";
    case CodeVerdict::Validated: return "Validated: this code may be stored.";
    case CodeVerdict::FirstPress: return "Not yet validated: press the key again.";
    case CodeVerdict::Mismatch: return "A different code than the press before: press the key again.";
    case CodeVerdict::None: break;
    }
    return {};
}

}  // namespace zent::manager
