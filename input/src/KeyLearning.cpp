#include "zent/input/KeyLearning.h"

#include <exception>
#include <vector>

#include "zent/driver/Kavrin.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/DecodeTypes.h"
#include "zent/engine/ZentMod.h"
#include "LearnTexts.h"
#include "zent/engine/NameRules.h"
#include "zent/engine/SectionReader.h"
#include "zent/manager/CommandStore.h"
#include "zent/manager/RecordingJudge.h"
#include "zent/ui/Timer.h"

namespace zent::input {
namespace {

// Samples, family and verdict are filled for any capture, the code only for a decoded one.
// BitCount leaves out the leading "G": 32 bits give a code of 33 characters and a BitCount of 32.
// A TooShort decode still yields its code but is never marked validated.
host::LearnedKey KeyOf(const manager::JudgedCapture& judged, const engine::ZentMod& engine) {
    host::LearnedKey key;
    const engine::DecodedCommand& d = judged.Decoded;
    key.Samples = engine::ExpandSamples(judged.Buffer);
    key.MicrosPerSample = manager::kMicrosPerSample;
    key.Family = d.CodingFamily;
    key.FamilyName = engine::FamilyName(d.CodingFamily);
    key.Verdict = manager::VerdictText(judged);
    if (judged.Outcome != manager::CaptureOutcome::Decoded) return key;
    if (d.Outcome == engine::RecordingOutcome::Decoded || d.Outcome == engine::RecordingOutcome::TooShort) {
        key.Code = "G" + d.FirstSequence;
        key.BitCount = static_cast<std::int32_t>(d.FirstSequence.size());
    }
    key.Repeated = d.Multisequence == "Y";
    key.Known = d.Found;
    key.Protocol = d.ProtocolName;
    key.Command = d.CommandName;
    key.Validated = engine.ValidationState.Validated && d.Outcome == engine::RecordingOutcome::Decoded;
    return key;
}

// The comparison is exact, letter case included.
bool HasProtocol(const engine::ZentMod& engine, const std::string& protocol) {
    const std::vector<std::string> names = engine.ListProtocols();
    for (const std::string& name : names)
        if (name == protocol) return true;
    return false;
}

}  // namespace

KeyLearning::KeyLearning(engine::ZentMod& engine, ui::Timer& timer, std::function<void()> pause,
                         std::function<void()> resume, std::function<bool()> receiverInUse, Now now)
    : m_engine(engine), m_timer(timer), m_pause(std::move(pause)), m_resume(std::move(resume)),
      m_receiverInUse(std::move(receiverInUse)), m_now(std::move(now)) {
    m_timer.SetInterval(kLearnPollMs);
    m_timer.SetEnabled(false);
    m_timer.OnTimer = [this] { Tick(); };
}

// A call during a learn restarts it: the attempt number rises, the old key is cleared and the
// deadline begins anew. The monitor is not paused a second time, which keeps one m_pause to one
// m_resume in Finish.
host::LearnState KeyLearning::StartLearn(std::chrono::milliseconds timeout) {
    if (m_receiverInUse && m_receiverInUse()) {
        // Nothing is touched: the lines, the recording and the monitor stay the manager's.
        host::LearnState refused = Shown();
        // Only the returned copy says Refused; m_state keeps its phase and any key learnt before.
        refused.Phase = host::LearnPhase::Refused;
        refused.Message = "The remote manager is open; close it to learn a key.";
        return refused;
    }
    const bool wasListening = Listening();
    m_state = host::LearnState{host::LearnPhase::Listening, m_state.Attempt + 1, "Press the key now.", {}, {}};
    m_deadline = m_now() + timeout;
    try {
        if (!wasListening) m_pause();
        m_engine.Driver().DTR(driver::kOff);
        m_engine.Driver().RTS(driver::kOn);
        m_timer.SetEnabled(true);
    } catch (const std::exception& e) {
        m_state.Message = e.what();
        // m_pause may already have run when a line or the timer fails, so the failure ends through
        // Finish, which calls m_resume.
        Finish(host::LearnPhase::Refused);
    }
    return Shown();
}

host::LearnState KeyLearning::CancelLearn() {
    if (Listening()) {
        m_state.Message = "The learn was cancelled.";
        Finish(host::LearnPhase::Cancelled);
    }
    return Shown();
}

// Adds the protocols a key may be stored under to a copy of the state, reading the list anew for
// each call. Reserved names are left out.
host::LearnState KeyLearning::Shown() const {
    host::LearnState state = m_state;
    try {
        for (const std::string& name : m_engine.ListProtocols())
            if (manager::ReservedProtocolRefusal(name).empty()) state.Protocols.push_back(name);
    } catch (const std::exception& e) {
        // A file past what the engine can read: the learn's state all the same, and why no
        // protocols are offered.
        state.Protocols.clear();
        state.Message = e.what();
    }
    return state;
}

void KeyLearning::Tick() {
    if (!Listening()) return m_timer.SetEnabled(false);
    try {
        // The receiver is looked at before the clock, so a press found on the first tick after the
        // deadline still counts as captured.
        if (CaptureWhenReceiving()) return Finish(host::LearnPhase::Captured);
    } catch (const std::exception& e) {
        m_state.Message = e.what();
        return Finish(host::LearnPhase::Refused);
    }
    if (m_now() >= m_deadline) {
        m_state.Message = "No key press arrived in time.";
        Finish(host::LearnPhase::TimedOut);
    }
}

// Records only once the receiver sees a signal, so that the capture ends with the press
// instead of waiting on the UI thread for one.
bool KeyLearning::CaptureWhenReceiving() {
    if (m_engine.ReceiverIdle()) return false;
    const manager::JudgedCapture judged =
        manager::JudgeCapture(m_engine, m_engine.CaptureRecording(m_engine.ReceiverKind));
    // A flicker too short to be a key leaves the learn listening.
    if (judged.Outcome != manager::CaptureOutcome::Decoded) return false;
    m_engine.Recording.Buffer = judged.Buffer;
    m_state.Key = KeyOf(judged, m_engine);
    m_keyStored = false;
    m_state.Message = m_state.Key.Verdict;
    return true;
}

// The phase changes before m_resume runs, so a callback that asks Listening() already gets false.
// The timer is stopped first as well, and a failing resume can't leave the learn polling.
void KeyLearning::Finish(host::LearnPhase phase) {
    m_state.Phase = phase;
    m_timer.SetEnabled(false);
    try {
        m_resume();
    } catch (const std::exception&) {
        // The monitor's own failures are its own; the learn has ended either way.
    }
}

// The manager's rules for storing, in the page's words where the manager's would name its
// Record button: a protocol that takes no commands, a key not learnt, stored already or not
// checked, a code stored under another name.
std::string KeyLearning::StoreProblem(const std::string& protocol, std::string code) const {
    if (std::string refusal = manager::ReservedProtocolRefusal(protocol); !refusal.empty()) return refusal;
    if (m_state.Key.Code.empty()) return kLearnFirst;
    if (m_keyStored) return kLearnedKeyStored;
    if (!m_engine.ValidationState.Validated) return kPressKeyAgain;
    if (const auto existing = engine::CommandNamedByCode(m_engine.ConfigText, code)) return CodeStoredAs(*existing);
    return manager::StoreRefusal(m_engine, protocol, code);
}

host::LearnStoreResult KeyLearning::StoreLearned(const std::string& protocol, const std::string& name) {
    if (Listening()) return {false, "Wait for the key press, or cancel the learn first."};
    try {
        // Checked against what the file holds now: another writer may have stored since.
        m_engine.RefreshConfig();
        if (!HasProtocol(m_engine, protocol) && manager::ReservedProtocolRefusal(protocol).empty())
            return {false, "There is no protocol named " + protocol + "."};
        const std::string code = m_state.Key.Code;
        if (std::string refusal = StoreProblem(protocol, code); !refusal.empty()) return {false, refusal};
        std::string trimmed = name;
        engine::TrimText(trimmed);
        if (trimmed.empty()) return {false, "Enter the name for the new command."};
        if (std::string checked = trimmed; !engine::IsValidName(checked)) return {false, kLearnNameRule};
        if (std::string refusal = manager::NameRefusal(m_engine, protocol, trimmed); !refusal.empty())
            return {false, refusal};
        const manager::StoreResult stored = manager::StoreCommand(m_engine, protocol, code, trimmed);
        if (!stored.Stored) return {false, stored.Message};
        manager::RemovePlaceholder(m_engine, trimmed);
        m_state.Key.Validated = false;
        m_keyStored = true;
        return {true, "Stored as " + protocol + "&" + trimmed + "."};
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
}

}  // namespace zent::input
