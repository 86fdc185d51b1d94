// The real side of the modem-line seam: the kernel's ioctls on the open port.
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include "zent/linux/common/MonotonicClock.h"
#include "zent/linux/tty/ModemControl.h"

namespace zent::linux_driver {

namespace {

// A real-time signal nothing else in the process is expected to use.
int WakeSignal() { return SIGRTMAX - 2; }

void IgnoreWake(int) {}

// Installs the do-nothing handler unless the program has a handler of its own. Without
// SA_RESTART the blocked wait returns EINTR instead of being restarted.
void InstallWakeHandler() {
    struct sigaction current {};
    if (sigaction(WakeSignal(), nullptr, &current) != 0) return;
    if (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN) return;
    struct sigaction wake {};
    wake.sa_handler = IgnoreWake;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = 0;
    sigaction(WakeSignal(), &wake, nullptr);
}

int Result(int returned) { return returned == 0 ? 0 : errno; }

class IoctlModemControl : public ModemControl {
public:
    explicit IoctlModemControl(int fd) : m_fd(fd) { InstallWakeHandler(); }

    int GetLines(int& bits) override { return Result(ioctl(m_fd, TIOCMGET, &bits)); }
    int SetLines(int bits) override { return Result(ioctl(m_fd, TIOCMSET, &bits)); }
    int SetBreak(bool on) override { return Result(ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK)); }

    CarrierWait WaitForCarrierChange() override {
        {
            std::lock_guard lock(m_mutex);
            m_waiter = pthread_self();
        }
        CarrierWait wait;
        if (ioctl(m_fd, TIOCMIWAIT, TIOCM_CD) != 0) {
            wait.How = errno == EINTR ? CarrierWait::End::Interrupted : CarrierWait::End::Failed;
            wait.Error = errno;
            return wait;
        }
        // Timed before the level is read: the edge is as close to this instant as the wake-up.
        wait.Change.Micros = MonotonicMicros();
        int bits = 0;
        if (ioctl(m_fd, TIOCMGET, &bits) != 0) {
            wait.Error = errno;
            return wait;
        }
        wait.How = CarrierWait::End::Changed;
        wait.Change.DcdHigh = (bits & TIOCM_CD) != 0;
        return wait;
    }

    void InterruptWait() override {
        std::lock_guard lock(m_mutex);
        if (m_waiter) pthread_kill(*m_waiter, WakeSignal());
    }

private:
    int m_fd;
    std::mutex m_mutex;
    std::optional<pthread_t> m_waiter;
};

}  // namespace

std::unique_ptr<ModemControl> MakeIoctlModemControl(int fd) {
    return std::make_unique<IoctlModemControl>(fd);
}

}  // namespace zent::linux_driver
