#include "ConsoleTone.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>

#include "zent/linux/common/FileDescriptor.h"

namespace zent::linux_driver {

namespace {
// The programmable interval timer's clock, which the tone's period is counted in.
constexpr std::int32_t kTimerHz = 1'193'180;
constexpr std::int32_t kLongestToneMs = 0xFFFF;
// The process's own terminal first (allowed when it is a virtual console), then the console.
constexpr const char* kConsoles[] = {"/dev/tty", "/dev/tty0", "/dev/console"};
}  // namespace

bool SoundConsoleTone(std::int32_t frequencyHz, std::int32_t durationMs) {
    const auto period = static_cast<unsigned>(std::clamp(kTimerHz / frequencyHz, 1, 0xFFFF));
    const auto length = static_cast<unsigned>(std::clamp(durationMs, 0, kLongestToneMs));
    const unsigned long tone = (static_cast<unsigned long>(length) << 16) | period;
    for (const char* console : kConsoles) {
        const FileDescriptor fd(::open(console, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        if (fd.IsOpen() && ioctl(fd.Get(), KDMKTONE, tone) == 0) return true;
    }
    return false;
}

}  // namespace zent::linux_driver
