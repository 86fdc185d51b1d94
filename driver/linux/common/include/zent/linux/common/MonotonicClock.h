// The monotonic clock in microseconds (the clock std::chrono::steady_clock reads on Linux), and
// sleeping until an instant of it.
#pragma once

#include <chrono>
#include <cstdint>

namespace zent::linux_driver {

std::int64_t MonotonicMicros();
// Sleeps until the instant (absolute, so an interrupted sleep does not drift); returns at once
// for an instant already past.
void SleepUntilMicros(std::int64_t micros);
std::chrono::steady_clock::time_point SteadyInstant(std::int64_t micros);

}  // namespace zent::linux_driver
