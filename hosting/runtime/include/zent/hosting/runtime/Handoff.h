// One call handed to the UI thread, from post to answer: queued, then running, then settled
// exactly once. Whoever settles first wins (the work's answer, a time-out, the host stopping);
// the others learn they came too late. A waiter may block for the answer, or leave a resume
// to be called once it is in place, so no thread need wait at all.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "zent/hosting/runtime/UiThread.h"

namespace zent::hosting {

template <class Answer>
class Handoff {
public:
    // true when the work may start: nothing settled the hand-off before the UI thread came to it.
    bool Begin() {
        std::lock_guard lock(m_mutex);
        if (m_phase != Phase::Queued) return false;
        m_phase = Phase::Running;
        return true;
    }

    // Settles with answer unless already settled; false when it was.
    bool Settle(Answer answer) { return SettleIf(false, std::move(answer)); }
    // Settles only while the work has not started (work that runs goes on to its own answer).
    bool SettleIfQueued(Answer answer) { return SettleIf(true, std::move(answer)); }

    // Whether the answer is in place; cheap enough to ask again and again.
    bool Settled() const { return m_settled.load(std::memory_order_acquire); }

    // Waits up to timeout for the answer; whether it came.
    bool WaitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [this] { return m_phase == Phase::Settled; });
    }

    // resume is called once the answer is in place: at once, on this thread, when it already
    // is; otherwise by whoever settles it, on their thread.
    void ResumeWhenSettled(std::function<void()> resume) {
        {
            std::lock_guard lock(m_mutex);
            if (m_phase != Phase::Settled) {
                m_resume = std::move(resume);
                return;
            }
        }
        resume();
    }

    // The answer; valid once settled.
    Answer Result() const {
        std::lock_guard lock(m_mutex);
        return m_answer;
    }

private:
    enum class Phase { Queued, Running, Settled };

    bool SettleIf(bool onlyQueued, Answer answer) {
        std::function<void()> resume;
        {
            std::lock_guard lock(m_mutex);
            if (m_phase == Phase::Settled || (onlyQueued && m_phase != Phase::Queued)) return false;
            m_phase = Phase::Settled;
            m_answer = std::move(answer);
            resume = std::move(m_resume);
            m_settled.store(true, std::memory_order_release);
        }
        // Outside the lock: the waiter wakes to a free lock, and a resumed reader may read the
        // answer at once on another thread.
        m_changed.notify_all();
        if (resume) resume();
        return true;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Phase m_phase = Phase::Queued;
    std::atomic<bool> m_settled{false};  // watched without the lock
    Answer m_answer{};
    std::function<void()> m_resume;
};

// Posts run to ui as the work of handoff: it runs only if the hand-off is still queued when the
// UI thread comes to it, and its answer settles it. A task the UI thread drops unrun (or
// refuses) settles it with dropped(); a run that throws settles it with failed(), and the
// exception goes on to the UI thread's loop. false when ui refused the task.
template <class Answer>
bool PostHandoff(UiThread& ui, std::shared_ptr<Handoff<Answer>> handoff,
                 std::function<Answer()> run, std::function<Answer()> dropped,
                 std::function<Answer()> failed) {
    // Settles the hand-off however the task ends: destroyed unrun, or left by an exception.
    struct Guard {
        std::shared_ptr<Handoff<Answer>> handoff;
        std::function<Answer()> dropped, failed;
        ~Guard() {
            if (handoff->Settled()) return;
            try {
                if (!handoff->SettleIfQueued(dropped())) handoff->Settle(failed());
            } catch (...) {
                // Out of memory for the answer: the waiter's own time-out answers instead.
            }
        }
    };
    // Made in place: a temporary guard's end would settle the hand-off before it is posted.
    std::shared_ptr<Guard> guard(new Guard{handoff, std::move(dropped), std::move(failed)});
    return ui.Post([handoff, guard = std::move(guard), run = std::move(run)] {
        if (!handoff->Begin()) return;  // settled before the UI thread came to it
        handoff->Settle(run());
    });
}

}  // namespace zent::hosting
