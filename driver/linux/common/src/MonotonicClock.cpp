/*
 * Reads and sleeps on one microsecond scale, CLOCK_MONOTONIC, so wall-clock changes do not shift a
 * deadline.
 */
#include "zent/linux/common/MonotonicClock.h"

#include <cerrno>
#include <ctime>

namespace zent::linux_driver {

std::int64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

void SleepUntilMicros(std::int64_t micros) {
    timespec until{};
    until.tv_sec = static_cast<time_t>(micros / 1'000'000);
    until.tv_nsec = static_cast<long>((micros % 1'000'000) * 1000);
    // The deadline is absolute, so a sleep resumed after a signal still ends at the same instant.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// Relies on steady_clock sharing CLOCK_MONOTONIC's epoch, as in libstdc++ on Linux.
std::chrono::steady_clock::time_point SteadyInstant(std::int64_t micros) {
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(micros));
}

}  // namespace zent::linux_driver
