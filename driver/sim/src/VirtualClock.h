// The simulation's time in microseconds: virtual (moved only by the simulation) or following
// std::chrono::steady_clock from the moment real time was switched on.
#pragma once

#include <chrono>
#include <cstdint>

namespace zent::sim {

class VirtualClock {
public:
    static constexpr std::int64_t kLatestReading = std::int64_t{1} << 60;

    using RealInstant = std::chrono::steady_clock::time_point;

    std::int64_t Now() const;
    // Virtual time: the clock moves on. Real time: the clock jumps ahead of the real one.
    void Advance(std::int64_t micros);
    void SetRealTime(bool realTime);
    bool RealTime() const { return m_realTime; }
    // The steady_clock instant at which the clock will read `micros` (real-time mode).
    RealInstant RealInstantOf(std::int64_t micros) const;

private:
    bool m_realTime = false;
    std::int64_t m_baseMicros = 0;  // the reading at m_realBase (real time) or the reading
    RealInstant m_realBase{};
};

}  // namespace zent::sim
