// The UI thread of a host without windows: a loop of our own that runs the tasks handed to it
// and the plug-ins' timers, and sleeps until the next is due. The thread that makes the loop
// is its UI thread. After a turn that ran tasks it watches a moment for the next one before
// it sleeps: requests that come one after another are then not each woken for.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "zent/hosting/runtime/UiThread.h"

namespace zent::hosting {

class HeadlessLoop : public UiThread {
public:
    using Clock = std::chrono::steady_clock;

    HeadlessLoop();

    bool Post(std::function<void()> task) override;
    bool IsCurrent() const override;

    // A timer that calls tick about every intervalMs milliseconds (at least 1) while the loop
    // runs; ids are above 0. Stopping an unknown id does nothing.
    int StartTimer(int intervalMs, std::function<void()> tick);
    void StopTimer(int id);
    std::size_t TimerCount() const;

    // Runs tasks and timers until Quit. Call on the UI thread.
    void Run();
    // Runs what is due, and waits for more, until the time has passed or Quit was called.
    void RunFor(std::chrono::milliseconds time);
    // Ends Run (or RunFor) at the next turn, or the next one to begin; from any thread.
    void Quit();
    void Close() override;

private:
    struct HostTimer {
        int interval = 1;
        Clock::time_point due;
        std::function<void()> tick;
    };

    void RunUntil(Clock::time_point end);
    // One turn: waits until work is due (or end), then runs the queued tasks and due timers.
    void Turn(Clock::time_point end);
    // After a busy turn: watches for a task a moment, without sleeping, up to end.
    void WatchForTask(Clock::time_point end);
    void RunDueTimers();

    const std::thread::id m_owner;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::atomic<bool> m_hasTasks{false};  // m_tasks is not empty; read without the lock
    bool m_lastTurnRanTasks = false;
    std::map<int, HostTimer> m_timers;
    int m_lastTimerId = 0;
    bool m_quit = false;
    bool m_closed = false;
};

}  // namespace zent::hosting
