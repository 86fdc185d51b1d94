// Learning a key through the host: the input control records the next key press as the
// remote manager's Record button does, with its monitor paused meanwhile, and stores the code
// under a new name with the manager's own checks. Every call on the UI thread; the capture
// itself is polled from a UI-thread timer, so no call holds that thread while a learn waits.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zent::host {

enum class LearnPhase {
    Idle,       // no learn was started
    Listening,  // waiting for a key press
    Captured,   // a press was recorded: see LearnedKey
    TimedOut,   // nothing arrived in time
    Cancelled,  // the person ended it
    Refused,    // it could not start: see LearnState::Message
};

// What the recording view shows of the last press.
struct LearnedKey {
    std::string Samples;       // "0"/"1" per receiver sample, the waveform
    std::int32_t MicrosPerSample = 0;
    std::int32_t Family = 99;  // 0 NEC, 1 SONY, 2 RC5, 99 unknown
    std::string FamilyName;    // "NEC", "SONY", "RC5" or "UNK"
    std::string Code;          // "G" and the data bits; empty when nothing decoded
    std::int32_t BitCount = 0;
    bool Repeated = false;     // two equal sequences in one press
    bool Validated = false;    // the code may be stored now
    bool Known = false;        // a stored command
    std::string Protocol;      // set when known
    std::string Command;       // set when known
    std::string Verdict;       // the verdict in words
};

struct LearnState {
    LearnPhase Phase = LearnPhase::Idle;
    std::uint32_t Attempt = 0;  // counts the learns started, so a poller tells them apart
    std::string Message;
    LearnedKey Key;
    std::vector<std::string> Protocols;  // the protocols a learnt key may be stored in
};

struct LearnStoreResult {
    bool Stored = false;
    std::string Message;  // the manager's message when refused
};

// Offered by the input control (PluginControl::Learning).
class ILearnCalls {
public:
    virtual ~ILearnCalls();
    // Pauses the monitor and listens for one key press until timeout; a learn already
    // listening is restarted.
    virtual LearnState StartLearn(std::chrono::milliseconds timeout) = 0;
    virtual LearnState LearnStatus() = 0;
    // Ends a listening learn; the monitor resumes as it was.
    virtual LearnState CancelLearn() = 0;
    // Stores the last captured code as command `name` of the existing `protocol`.
    virtual LearnStoreResult StoreLearned(const std::string& protocol, const std::string& name) = 0;
};

}  // namespace zent::host
