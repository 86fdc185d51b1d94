#include "zent/hosting/runtime/StopSignals.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace zent::hosting {
namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

StopSignals::StopSignals(std::function<void(int signal)> onStop) {
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_thread = std::thread([this, set, onStop = std::move(onStop)] {
        // Woken every 100 ms to see whether the host is ending without a signal.
        const timespec wait{0, 100'000'000};
        while (!m_ending.load()) {
            const int signal = sigtimedwait(&set, nullptr, &wait);
            if (signal > 0) onStop(signal);
        }
    });
}

StopSignals::~StopSignals() {
    m_ending = true;
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace zent::hosting
