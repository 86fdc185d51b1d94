// Waiting for absolute slot deadlines on the monotonic clock, and what the waits achieved.
#pragma once

#include <cstdint>

#include "zent/linux/tty/TtyKavrin.h"

namespace zent::linux_driver {

class SlotDeadlines {
public:
    // The timer slack of the calling thread is brought down to the least for the waits and
    // given back afterwards.
    explicit SlotDeadlines(std::int64_t spinMicros);
    ~SlotDeadlines();
    SlotDeadlines(const SlotDeadlines&) = delete;
    SlotDeadlines& operator=(const SlotDeadlines&) = delete;

    void WaitUntil(std::int64_t deadlineMicros) const;
    // A switch meant for the deadline was made now.
    void Met(std::int64_t deadlineMicros);
    SendTiming Timing() const;

private:
    std::int64_t m_spinMicros;
    long m_previousSlack;
    std::int64_t m_switches = 0;
    std::int64_t m_totalLate = 0;
    std::int64_t m_worstLate = 0;
};

}  // namespace zent::linux_driver
