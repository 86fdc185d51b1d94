#include "VirtualClock.h"

namespace zent::sim {

namespace {
std::int64_t MicrosSince(VirtualClock::RealInstant base) {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now() - base)
        .count();
}
}  // namespace

std::int64_t VirtualClock::Now() const {
    return m_realTime ? m_baseMicros + MicrosSince(m_realBase) : m_baseMicros;
}

void VirtualClock::Advance(std::int64_t micros) {
    if (micros <= 0) return;
    // Saturates far below the 64-bit limit, so that now + any accepted duration still fits.
    m_baseMicros = micros > kLatestReading - m_baseMicros ? kLatestReading : m_baseMicros + micros;
}

void VirtualClock::SetRealTime(bool realTime) {
    if (realTime == m_realTime) return;
    m_baseMicros = Now();  // the reading carries on from where it was
    m_realBase = std::chrono::steady_clock::now();
    m_realTime = realTime;
}

VirtualClock::RealInstant VirtualClock::RealInstantOf(std::int64_t micros) const {
    return m_realBase + std::chrono::microseconds(micros - m_baseMicros);
}

}  // namespace zent::sim
