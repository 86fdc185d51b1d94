// SIGINT and SIGTERM as a request to stop: they are blocked in every thread (make this before
// any other thread starts, so the threads inherit the mask) and taken by a thread of its own,
// which calls onStop. The host then ends in order on its UI thread.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace zent::hosting {

class StopSignals {
public:
    explicit StopSignals(std::function<void(int signal)> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    std::atomic<bool> m_ending{false};
    std::thread m_thread;
};

}  // namespace zent::hosting
