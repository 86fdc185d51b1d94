// The signals a running host takes: SIGINT and SIGTERM ask it to stop, SIGHUP to read its
// files again. They are blocked in every thread (make this before any other thread starts, so
// the threads inherit the mask) and taken by a thread of its own, which calls onStop or the
// reload handler; the host then does the work on its UI thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace zent::hosting {

class HostSignals {
public:
    explicit HostSignals(std::function<void(int signal)> onStop);
    ~HostSignals();
    HostSignals(const HostSignals&) = delete;
    HostSignals& operator=(const HostSignals&) = delete;

    // From now on each SIGHUP calls onReload (on the signals' thread); one that came while
    // there was none is passed on at once, so a reload asked for during start-up is not lost.
    // Empty: they wait again. Returns once no call of the handler it replaces is running.
    void SetReload(std::function<void()> onReload);

private:
    void Take(int signal, const std::function<void(int)>& onStop);

    std::atomic<bool> m_ending{false};
    std::mutex m_reloadMutex;
    std::function<void()> m_onReload;
    bool m_reloadWaiting = false;
    std::thread m_thread;
};

}  // namespace zent::hosting
