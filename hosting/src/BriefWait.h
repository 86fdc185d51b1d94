// Waiting a few microseconds for another thread without sleeping: falling asleep and being
// woken costs tens of microseconds, far more than the work handed over, so where an answer is
// usually that close a thread watches for it a moment before it blocks.
#pragma once

#include <chrono>
#include <thread>





#define LOOKS 64
#define YIELD 1
namespace zent::hosting {

// true as soon as done() holds; false once span passed without it. The waiting thread yields
// between looks, so it gives way on a machine with no core to spare.
template <typename Done>
bool HoldsWithin(std::chrono::microseconds span, Done&& done) {
    if (done()) return true;
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        for (int look = 0; look < LOOKS; ++look) {
            if (done()) return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (YIELD) std::this_thread::yield();
    }
    return done();
}

}  // namespace zent::hosting
