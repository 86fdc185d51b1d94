// The LIRC back end's IRSend: the slot pattern as pulse and space durations written to the
// device, which makes the carrier.
#include <linux/lirc.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "zent/linux/common/FileDescriptor.h"
#include "zent/linux/common/MonotonicClock.h"
#include "zent/linux/common/SystemError.h"
#include "zent/driver/SlotPattern.h"
#include "zent/linux/lirc/LircKavrin.h"

namespace zent::linux_driver {

namespace {

// The kernel takes at most this many durations a write (older kernels; newer take more). A
// write ends on a pulse, so the count is odd.
constexpr std::size_t kMostDurationsPerWrite = 511;

}  // namespace

bool LircKavrin::WriteDurations(const std::vector<std::int32_t>& durations) {
    std::size_t next = 0;
    while (next < durations.size()) {
        const std::size_t count = std::min(kMostDurationsPerWrite, durations.size() - next);
        std::vector<std::uint32_t> values(durations.begin() + static_cast<std::ptrdiff_t>(next),
                                          durations.begin() + static_cast<std::ptrdiff_t>(next + count));
        const char* data = reinterpret_cast<const char*>(values.data());
        std::size_t left = values.size() * sizeof(std::uint32_t);
        while (left > 0) {
            // errno is read only right after the call that failed: an EAGAIN left by an
            // earlier read must not turn a device that takes nothing into an endless retry.
            const int ready = PollFor(m_fd, POLLOUT, m_options.WriteTimeoutMs);
            if (ready <= 0) {
                SetLastError("cannot send through " + m_path + ": " +
                             (ready == 0 ? std::string("the device takes no data") : ErrnoText(errno)));
                return false;
            }
            const ssize_t written = ::write(m_fd, data, left);
            if (written < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (written <= 0) {
                SetLastError("cannot send through " + m_path + ": " + ErrnoText(errno));
                return false;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        next += count;
        // The space between two writes is kept by waiting for it.
        if (next < durations.size()) {
            SleepUntilMicros(MonotonicMicros() + durations[next]);
            ++next;
        }
    }
    return true;
}

std::int32_t LircKavrin::IRSend(const std::string& bytes, std::int32_t byteCount,
                                std::int32_t slotMicros, std::int32_t line) {
    if (!driver::IsSendable(bytes.size(), byteCount, slotMicros, line) || !Usable("IRSend")) return 0;
    if ((m_features & LIRC_CAN_SEND_PULSE) == 0) {
        SetLastError("IRSend: " + m_path + " cannot send");
        return 0;
    }
    const std::string slots = driver::SlotText(bytes, static_cast<std::size_t>(byteCount));
    const std::int64_t start = MonotonicMicros();
    const std::size_t firstMark = slots.find('1');
    if (firstMark != std::string::npos) {
        // Carrier-off slots before the first mark are time before the signal.
        SleepUntilMicros(start + static_cast<std::int64_t>(firstMark) * slotMicros);
        if (!WriteDurations(driver::SlotRunDurations(slots, slotMicros))) return 0;
    }
    // The call lasts as long as its slots, as the transmission does.
    SleepUntilMicros(start + static_cast<std::int64_t>(slots.size()) * slotMicros);
    return 1;
}

}  // namespace zent::linux_driver
