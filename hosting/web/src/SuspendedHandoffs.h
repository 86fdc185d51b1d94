// Requests whose answer comes from the UI thread, waiting without holding a server thread:
// the work is posted; the server looks for the answer on its next turns for a moment, then
// suspends the connection, to be resumed exactly once, by whichever comes first: the work
// finished, its time ran out (503), or the host stopped (503). One clock thread of its own
// times them out and ticks the live stream's heartbeat.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "zent/hosting/runtime/Handoff.h"
#include "zent/hosting/web/WebMessages.h"

namespace zent::hosting::web {

class PendingAnswer;

class SuspendedHandoffs {
public:
    using Clock = std::chrono::steady_clock;

    // tick runs on the clock thread every tickEvery (never when tickEvery is zero).
    SuspendedHandoffs(UiThread& ui, std::chrono::milliseconds timeout,
                      std::chrono::milliseconds tickEvery, std::function<void()> tick);
    ~SuspendedHandoffs();
    SuspendedHandoffs(const SuspendedHandoffs&) = delete;
    SuspendedHandoffs& operator=(const SuspendedHandoffs&) = delete;

    // Hands work to the UI thread; the answer is in place at once when the work is refused.
    std::shared_ptr<PendingAnswer> Start(UiWork work);
    // Every waiting request is answered "stopping" and resumed; later ones are refused at once.
    void CloseAll();

private:
    void RunClock();
    void ExpireDue(Clock::time_point now);

    UiThread& m_ui;
    const std::chrono::milliseconds m_timeout;
    const std::chrono::milliseconds m_tickEvery;
    std::function<void()> m_tick;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // In the order started, so also in the order of their deadlines.
    std::deque<std::weak_ptr<PendingAnswer>> m_waiting;
    bool m_closed = false;
    bool m_ending = false;
    std::thread m_clock;
};

// One request's hand-off: its answer, settled once by the work, its time-out or the stop.
class PendingAnswer : public Handoff<Response> {
public:
    // The answer; valid once settled.
    Response Answer() const { return Result(); }

private:
    friend class SuspendedHandoffs;
    SuspendedHandoffs::Clock::time_point m_deadline;
};

}  // namespace zent::hosting::web
