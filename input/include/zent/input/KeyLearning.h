// The host's learn of one key: the receive monitor paused, the receiver watched from a
// UI-thread timer until a press arrives or the time is up, the press judged as the remote
// manager's recording view judges it, and the code stored with the manager's checks.
#pragma once

#include <chrono>
#include <functional>

#include "zent/host/LearnCalls.h"

namespace zent::engine { class ZentMod; }
namespace zent::ui { class Timer; }

namespace zent::input {

// How often the receiver is looked at while a learn listens, in milliseconds.
inline constexpr int kLearnPollMs = 2;

class KeyLearning : public host::ILearnCalls {
public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    // pause and resume stop and restart the receive monitor as it was; while receiverInUse
    // says so (the remote manager records with it), no learn starts.
    KeyLearning(engine::ZentMod& engine, ui::Timer& timer, std::function<void()> pause,
                std::function<void()> resume, std::function<bool()> receiverInUse = {},
                Now now = std::chrono::steady_clock::now);

    host::LearnState StartLearn(std::chrono::milliseconds timeout) override;
    host::LearnState LearnStatus() override { return Shown(); }
    host::LearnState CancelLearn() override;
    host::LearnStoreResult StoreLearned(const std::string& protocol, const std::string& name) override;

    bool Listening() const { return m_state.Phase == host::LearnPhase::Listening; }

private:
    std::string StoreProblem(const std::string& protocol, std::string code) const;
    host::LearnState Shown() const;
    void Tick();
    bool CaptureWhenReceiving();
    void Finish(host::LearnPhase phase);

    engine::ZentMod& m_engine;
    ui::Timer& m_timer;
    std::function<void()> m_pause;
    std::function<void()> m_resume;
    std::function<bool()> m_receiverInUse;
    Now m_now;
    std::chrono::steady_clock::time_point m_deadline{};
    host::LearnState m_state;
    bool m_keyStored = false;  // the key on show was stored: the next store needs a new learn
};

}  // namespace zent::input
