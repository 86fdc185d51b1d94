// What both real-hardware back ends share: the microsecond delay on the monotonic clock, the
// console tone, and the latest failure in words for the host to show.
#pragma once

#include <mutex>
#include <stdexcept>
#include <string>

#include "zent/driver/Kavrin.h"

namespace zent::linux_driver {

// The chosen hardware cannot be used: the device is missing, is not what it should be, or
// may not be opened. what() says which and why, ready to be shown.
class DriverUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LinuxKavrin : public driver::Kavrin {
public:
    // The latest failure as a sentence ("cannot open COM 3 (/dev/ttyUSB0): No such file or
    // directory"); empty while nothing has failed.
    std::string LastError() const;
    // Why the device this driver stands for could not be opened the last time it was tried;
    // empty when it is open, or was never tried. Later calls that fail for want of it do not
    // hide the cause, as they do in LastError.
    virtual std::string OpenProblem() const { return {}; }

    // Sleeps on the monotonic clock until the instant `micros` from the call.
    std::int32_t uDelay(std::int32_t micros) final;
    // The console's tone where the system offers one (KDMKTONE); otherwise silent. Returns at
    // once: the kernel ends the tone.
    std::int32_t SpeakBeep(std::int32_t frequencyHz, std::int32_t durationMs) final;

protected:
    void SetLastError(std::string why);

private:
    mutable std::mutex m_errorMutex;
    std::string m_lastError;
};

}  // namespace zent::linux_driver
