#include "RequestDeadlines.h"

#include <sys/socket.h>

#include <algorithm>

namespace zent::hosting::web {
namespace {

using Clock = RequestDeadlines::Clock;

Clock::rep DueAt(Clock::time_point when) { return when.time_since_epoch().count(); }

// Looked over a few times within each deadline, and at least every second.
std::chrono::milliseconds SweepEvery(std::chrono::milliseconds deadline) {
    return std::clamp(deadline / 4, std::chrono::milliseconds(20), std::chrono::milliseconds(1000));
}

}  // namespace

RequestDeadlines::RequestDeadlines(std::chrono::milliseconds deadline) : m_deadline(deadline) {
    m_sweeper = std::thread([this] { Run(); });
}

RequestDeadlines::~RequestDeadlines() {
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_sweeper.join();
}

RequestDeadlines::Watch* RequestDeadlines::Opened(int socket) {
    std::lock_guard lock(m_mutex);
    Watch& watch = m_watches.emplace_back();
    watch.m_socket = socket;
    watch.m_place = std::prev(m_watches.end());
    watch.m_dueNs.store(DueAt(Clock::now() + m_deadline), std::memory_order_relaxed);
    return &watch;
}

void RequestDeadlines::Answered(Watch& watch) {
    watch.m_dueNs.store(DueAt(Clock::now() + m_deadline), std::memory_order_relaxed);
}

void RequestDeadlines::Closed(Watch* watch) {
    if (watch == nullptr) return;
    std::lock_guard lock(m_mutex);
    m_watches.erase(watch->m_place);
}

std::size_t RequestDeadlines::Watched() const {
    std::lock_guard lock(m_mutex);
    return m_watches.size();
}

void RequestDeadlines::ShutOverdue(Clock::time_point now) {
    const Clock::rep nowNs = DueAt(now);
    std::lock_guard lock(m_mutex);
    for (Watch& watch : m_watches) {
        const Clock::rep due = watch.m_dueNs.load(std::memory_order_relaxed);
        if (due == Watch::kNone || due > nowNs) continue;
        watch.m_dueNs.store(Watch::kNone, std::memory_order_relaxed);  // shut once
        shutdown(watch.m_socket, SHUT_RDWR);
    }
}

void RequestDeadlines::Run() {
    const auto every = SweepEvery(m_deadline);
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        m_changed.wait_for(lock, every);
        if (m_ending) break;
        lock.unlock();
        ShutOverdue(Clock::now());
        lock.lock();
    }
}

}  // namespace zent::hosting::web
