// The host's signals in this process: SIGHUP reloads, and one that comes while nobody takes
// reloads waits for the next handler instead of being lost; SIGTERM and SIGINT still stop.
// (ctest runs each test in a process of its own, so no other thread can take the signals.)
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "zent/hosting/runtime/HostSignals.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;

// Waits (bounded) until done holds.
template <class Done>
bool Eventually(Done done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The signal has been taken by the signals' thread: it is no longer pending.
bool Taken(int signal) {
    return Eventually([signal] {
        sigset_t pending;
        sigpending(&pending);
        return sigismember(&pending, signal) == 0;
    });
}

TEST(HostSignals, ReloadsOnSighupKeepsOneThatFindsNoHandlerAndStopsOnTermAndInt) {
    std::atomic<int> stopped{0};
    HostSignals signals([&](int signal) { stopped = signal; });
    std::atomic<int> reloads{0};
    signals.SetReload([&] { ++reloads; });
    ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);
    EXPECT_TRUE(Eventually([&] { return reloads == 1; }));

    // Nobody takes reloads while the host is between handlers: the signal waits.
    signals.SetReload({});
    ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);
    ASSERT_TRUE(Taken(SIGHUP));
    std::atomic<int> later{0};
    signals.SetReload([&] { ++later; });
    // At once from SetReload, or from the signals' thread if it had not yet put it aside.
    EXPECT_TRUE(Eventually([&] { return later == 1; })) << "passed on as the handler came";
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(stopped, 0) << "a reload is no stop";

    for (const int stop : {SIGTERM, SIGINT}) {
        ASSERT_EQ(::kill(::getpid(), stop), 0);
        EXPECT_TRUE(Eventually([&] { return stopped == stop; })) << stop;
    }
    EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace zent::hosting
