#include "zent/hosting/runtime/HostSignals.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace zent::hosting {
namespace {

sigset_t HostSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

HostSignals::HostSignals(std::function<void(int signal)> onStop) {
    const sigset_t set = HostSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_thread = std::thread([this, set, onStop = std::move(onStop)] {
        // Woken every 100 ms to see whether the host is ending without a signal.
        const timespec wait{0, 100'000'000};
        while (!m_ending.load()) {
            const int signal = sigtimedwait(&set, nullptr, &wait);
            if (signal > 0) Take(signal, onStop);
        }
    });
}

HostSignals::~HostSignals() {
    m_ending = true;
    if (m_thread.joinable()) m_thread.join();
}

void HostSignals::SetReload(std::function<void()> onReload) {
    std::lock_guard lock(m_reloadMutex);
    m_onReload = std::move(onReload);
    if (m_onReload && m_reloadWaiting) {
        m_reloadWaiting = false;
        m_onReload();
    }
}

void HostSignals::Take(int signal, const std::function<void(int)>& onStop) {
    if (signal != SIGHUP) {
        onStop(signal);
        return;
    }
    std::lock_guard lock(m_reloadMutex);
    if (m_onReload) m_onReload();
    else m_reloadWaiting = true;
}

}  // namespace zent::hosting
