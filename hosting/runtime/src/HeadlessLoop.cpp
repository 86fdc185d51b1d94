#include "zent/hosting/runtime/HeadlessLoop.h"

#include <algorithm>
#include <vector>

#include "BriefWait.h"

namespace zent::hosting {
namespace {

// About a request's round trip on a loopback keep-alive connection.
constexpr std::chrono::microseconds kTaskWatch{200};

}  // namespace

HeadlessLoop::HeadlessLoop() : m_owner(std::this_thread::get_id()) {}

bool HeadlessLoop::Post(std::function<void()> task) {
    bool first = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) return false;
        first = m_tasks.empty();
        m_tasks.push_back(std::move(task));
        m_hasTasks.store(true, std::memory_order_release);
    }
    // The loop waits only while no task is queued: a task behind others needs no wake-up.
    // Signalled after unlocking, so the loop does not wake only to wait for the lock.
    if (first) m_wake.notify_one();
    return true;
}

bool HeadlessLoop::IsCurrent() const { return std::this_thread::get_id() == m_owner; }

int HeadlessLoop::StartTimer(int intervalMs, std::function<void()> tick) {
    std::lock_guard lock(m_mutex);
    const int id = ++m_lastTimerId;
    const int interval = std::max(intervalMs, 1);
    m_timers[id] = HostTimer{interval, Clock::now() + std::chrono::milliseconds(interval),
                             std::move(tick)};
    m_wake.notify_one();
    return id;
}

void HeadlessLoop::StopTimer(int id) {
    std::lock_guard lock(m_mutex);
    m_timers.erase(id);
}

std::size_t HeadlessLoop::TimerCount() const {
    std::lock_guard lock(m_mutex);
    return m_timers.size();
}

void HeadlessLoop::Run() { RunUntil(Clock::time_point::max()); }

void HeadlessLoop::RunFor(std::chrono::milliseconds time) { RunUntil(Clock::now() + time); }

void HeadlessLoop::RunUntil(Clock::time_point end) {
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            // A Quit that came before the run began still ends it; each Quit ends one run.
            if (m_quit) {
                m_quit = false;
                return;
            }
            if (Clock::now() >= end) return;
        }
        Turn(end);
    }
}

void HeadlessLoop::Quit() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
}

void HeadlessLoop::Close() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        dropped.swap(m_tasks);
        m_hasTasks.store(false, std::memory_order_relaxed);
    }
    // Destroyed outside the lock: a dropped hand-off tells its waiter.
}

void HeadlessLoop::Turn(Clock::time_point end) {
    if (m_lastTurnRanTasks) WatchForTask(end);
    std::deque<std::function<void()>> tasks;
    {
        std::unique_lock lock(m_mutex);
        auto wakeAt = end;
        for (const auto& [id, timer] : m_timers) wakeAt = std::min(wakeAt, timer.due);
        m_wake.wait_until(lock, wakeAt, [&] { return m_quit || !m_tasks.empty(); });
        tasks.swap(m_tasks);
        m_hasTasks.store(false, std::memory_order_relaxed);
    }
    m_lastTurnRanTasks = !tasks.empty();
    for (auto& task : tasks) task();
    RunDueTimers();
}

void HeadlessLoop::WatchForTask(Clock::time_point end) {
    const auto now = Clock::now();
    if (now >= end) return;
    const auto span = std::min<Clock::duration>(kTaskWatch, end - now);
    HoldsWithin(std::chrono::duration_cast<std::chrono::microseconds>(span),
                [this] { return m_hasTasks.load(std::memory_order_acquire); });
}

void HeadlessLoop::RunDueTimers() {
    const auto now = Clock::now();
    std::vector<int> due;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, timer] : m_timers)
            if (timer.due <= now) due.push_back(id);
    }
    for (const int id : due) {
        std::function<void()> tick;
        {
            std::lock_guard lock(m_mutex);
            auto found = m_timers.find(id);
            if (found == m_timers.end()) continue;  // stopped by an earlier tick of this round
            // The next tick is an interval after this one, never a burst to catch up.
            found->second.due = now + std::chrono::milliseconds(found->second.interval);
            tick = found->second.tick;
        }
        tick();
    }
}

}  // namespace zent::hosting
