/*
 * Keeps the driver's last error text behind a mutex and supplies the delay and beep calls, which
 * answer 0 for arguments out of range.
 */
#include "zent/linux/common/LinuxKavrin.h"

#include "ConsoleTone.h"
#include "zent/linux/common/MonotonicClock.h"

namespace zent::linux_driver {

// Returns a copy made under the lock, so a later SetLastError cannot change the text a caller
// holds.
std::string LinuxKavrin::LastError() const {
    std::lock_guard lock(m_errorMutex);
    return m_lastError;
}

void LinuxKavrin::SetLastError(std::string why) {
    std::lock_guard lock(m_errorMutex);
    m_lastError = std::move(why);
}

std::int32_t LinuxKavrin::uDelay(std::int32_t micros) {
    if (micros < 0) return 0;
    SleepUntilMicros(MonotonicMicros() + micros);
    return 1;
}

std::int32_t LinuxKavrin::SpeakBeep(std::int32_t frequencyHz, std::int32_t durationMs) {
    if (frequencyHz <= 0 || durationMs < 0) return 0;
    // Without a console tone the beep is silent; that is no failure.
    SoundConsoleTone(frequencyHz, durationMs);
    return 1;
}

}  // namespace zent::linux_driver
