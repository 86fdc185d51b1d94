// Waiting a few microseconds for another thread without sleeping: falling asleep and being
// woken costs tens of microseconds, far more than the work handed over, so where the next
// piece of work is usually that close a thread watches for it a moment before it blocks.
#pragma once

#include <chrono>
#include <thread>

namespace zent::hosting {

// true as soon as done() holds; false once span passed without it. The watching thread yields
// every few dozen looks, so it gives way on a machine with no core to spare.
template <typename Done>
bool HoldsWithin(std::chrono::microseconds span, Done&& done) {
    constexpr int kLooksBetweenYields = 64;
    if (done()) return true;
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        for (int look = 0; look < kLooksBetweenYields; ++look) {
            if (done()) return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        std::this_thread::yield();
    }
    return done();
}

}  // namespace zent::hosting
