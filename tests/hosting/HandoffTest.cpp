// The one hand-off both users share, where they differ: work that throws has still ended, so
// neither a plug-in call's waiter nor a page request is kept for its whole time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "SuspendedHandoffs.h"
#include "zent/hosting/runtime/Handoff.h"
#include "zent/hosting/runtime/HeadlessLoop.h"
#include "zent/hosting/runtime/UiThread.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;

// The UI thread's loop, run until the throwing work has left it (within 5 s).
void RunThroughThrow(HeadlessLoop& loop) {
    for (int round = 0; round < 100; ++round) {
        try {
            loop.RunFor(50ms);
        } catch (const std::runtime_error&) {
            return;
        }
    }
    ADD_FAILURE() << "the work never ran";
}

TEST(Handoff, APluginCallThatThrowsEndsItsWaitAtOnce) {
    HeadlessLoop loop;
    HandoffOutcome outcome = HandoffOutcome::Refused;
    std::chrono::steady_clock::duration waited{};
    std::thread client([&] {
        const auto start = std::chrono::steady_clock::now();
        outcome = RunOnUiThread(loop, [] { throw std::runtime_error("plug-in failed"); }, 10s);
        waited = std::chrono::steady_clock::now() - start;
    });
    RunThroughThrow(loop);
    client.join();
    EXPECT_EQ(outcome, HandoffOutcome::Done);
    EXPECT_LT(waited, 5s);
}

TEST(Handoff, APageWhoseWorkThrowsIsAnswered500NotLeftToTimeOut) {
    HeadlessLoop loop;
    web::SuspendedHandoffs handoffs(loop, 10s, 0ms, {});
    std::atomic<int> resumes{0};
    auto pending = handoffs.Start([](web::Response&) { throw std::runtime_error("page failed"); });
    pending->ResumeWhenSettled([&] { ++resumes; });
    RunThroughThrow(loop);
    ASSERT_TRUE(pending->Settled());
    EXPECT_EQ(pending->Answer().status, 500);
    EXPECT_EQ(resumes, 1);
}

// The state machine itself: the first settlement wins, and a time-out that finds the work
// already running leaves its answer to it.
TEST(Handoff, TheFirstSettlementWinsAndARunningWorkKeepsItsAnswer) {
    Handoff<int> queued;
    EXPECT_TRUE(queued.SettleIfQueued(1));
    EXPECT_FALSE(queued.Begin());
    EXPECT_FALSE(queued.Settle(2));
    EXPECT_EQ(queued.Result(), 1);

    Handoff<int> running;
    ASSERT_TRUE(running.Begin());
    EXPECT_FALSE(running.SettleIfQueued(1));
    EXPECT_FALSE(running.Settled());
    EXPECT_TRUE(running.Settle(2));
    EXPECT_EQ(running.Result(), 2);
    int resumed = 0;
    running.ResumeWhenSettled([&] { ++resumed; });  // already settled: at once
    EXPECT_EQ(resumed, 1);
}

}  // namespace
}  // namespace zent::hosting
