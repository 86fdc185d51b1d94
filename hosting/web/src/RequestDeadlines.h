// Requests that must arrive whole in time. The server library closes a connection that stays
// silent, but not one that sends its head or body a byte at a time. Each connection is watched
// from its start and again from each answer until its next request is whole; one past its time
// is shut down, and the library then closes it as it closes any connection its client ended.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <thread>

namespace zent::hosting::web {

class RequestDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    // One connection's watch; the server keeps the pointer with the connection.
    class Watch {
    public:
        // Its request has arrived whole: no deadline while it is answered.
        void Whole() { m_dueNs.store(kNone, std::memory_order_relaxed); }

    private:
        friend class RequestDeadlines;
        static constexpr Clock::rep kNone = 0;
        int m_socket = -1;
        std::atomic<Clock::rep> m_dueNs{kNone};  // steady-clock nanoseconds; kNone: no deadline
        std::list<Watch>::iterator m_place;
    };

    explicit RequestDeadlines(std::chrono::milliseconds deadline);
    ~RequestDeadlines();
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;

    // A connection opened on socket; its first request is due within the deadline.
    Watch* Opened(int socket);
    // Its answer is sent: the next request is due within the deadline from now.
    void Answered(Watch& watch);
    // The library closed the connection; the watch is gone. It reports a connection closed
    // before it closes its socket, so a socket shut here is never another connection's.
    void Closed(Watch* watch);
    std::size_t Watched() const;

private:
    void Run();
    void ShutOverdue(Clock::time_point now);

    const std::chrono::milliseconds m_deadline;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<Watch> m_watches;
    bool m_ending = false;
    std::thread m_sweeper;
};

}  // namespace zent::hosting::web
