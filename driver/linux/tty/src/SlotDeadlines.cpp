#include "SlotDeadlines.h"

#include <sys/prctl.h>

#include <algorithm>

#include "zent/linux/common/MonotonicClock.h"

namespace zent::linux_driver {

namespace {
constexpr unsigned long kLeastSlackNanos = 1;
}  // namespace

SlotDeadlines::SlotDeadlines(std::int64_t spinMicros)
    : m_spinMicros(std::max<std::int64_t>(spinMicros, 0)),
      m_previousSlack(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)) {
    prctl(PR_SET_TIMERSLACK, kLeastSlackNanos, 0, 0, 0);
}

SlotDeadlines::~SlotDeadlines() {
    if (m_previousSlack > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_previousSlack), 0, 0, 0);
}

void SlotDeadlines::WaitUntil(std::int64_t deadlineMicros) const {
    SleepUntilMicros(deadlineMicros - m_spinMicros);
    while (MonotonicMicros() < deadlineMicros) {
    }
}

void SlotDeadlines::Met(std::int64_t deadlineMicros) {
    const std::int64_t late = MonotonicMicros() - deadlineMicros;
    ++m_switches;
    m_totalLate += late;
    m_worstLate = std::max(m_worstLate, late);
}

SendTiming SlotDeadlines::Timing() const {
    SendTiming timing;
    timing.Switches = m_switches;
    timing.WorstLateMicros = m_worstLate;
    timing.MeanLateMicros = m_switches == 0 ? 0.0
                                            : static_cast<double>(m_totalLate) /
                                                  static_cast<double>(m_switches);
    return timing;
}

}  // namespace zent::linux_driver
