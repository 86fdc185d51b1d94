// The hand-off to the UI thread and the headless loop that is that thread without windows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "zent/hosting/runtime/HeadlessLoop.h"
#include "zent/hosting/runtime/UiThread.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;

TEST(UiHandoff, RunsTheWorkOnTheLoopThreadAndWaitsForIt) {
    HeadlessLoop loop;  // this thread is the UI thread
    std::thread::id ranOn;
    HandoffOutcome outcome = HandoffOutcome::Refused;
    std::thread client([&] {
        outcome = RunOnUiThread(loop, [&] { ranOn = std::this_thread::get_id(); }, 5s);
        loop.Quit();
    });
    loop.Run();
    client.join();
    EXPECT_EQ(outcome, HandoffOutcome::Done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(UiHandoff, OnTheUiThreadItselfRunsAtOnce) {
    HeadlessLoop loop;
    bool ran = false;
    EXPECT_EQ(RunOnUiThread(loop, [&] { ran = true; }, 1ms), HandoffOutcome::Done);
    EXPECT_TRUE(ran);
}

TEST(UiHandoff, WorkNotStartedInTimeIsDroppedAndNeverRuns) {
    HeadlessLoop loop;
    std::atomic<bool> ran{false};
    HandoffOutcome outcome = HandoffOutcome::Done;
    std::thread client([&] { outcome = RunOnUiThread(loop, [&] { ran = true; }, 50ms); });
    client.join();  // the loop was not running: nobody took the work
    EXPECT_EQ(outcome, HandoffOutcome::TimedOut);
    loop.RunFor(20ms);
    EXPECT_FALSE(ran);
}

TEST(UiHandoff, ABusyUiThreadTimesOutTheWaiterButFinishesItsWork) {
    HeadlessLoop loop;
    std::atomic<bool> finished{false};
    HandoffOutcome outcome = HandoffOutcome::Done;
    std::thread client([&] {
        outcome = RunOnUiThread(loop, [&] {
            std::this_thread::sleep_for(200ms);
            finished = true;
        }, 30ms);
        loop.Quit();
    });
    loop.Run();
    client.join();
    EXPECT_EQ(outcome, HandoffOutcome::TimedOut);
    EXPECT_TRUE(finished);
}

TEST(UiHandoff, AClosedLoopRefusesAndDropsWhatWasQueued) {
    HeadlessLoop loop;
    std::atomic<bool> ran{false};
    HandoffOutcome queued = HandoffOutcome::Done;
    std::thread waiter([&] { queued = RunOnUiThread(loop, [&] { ran = true; }, 10s); });
    std::this_thread::sleep_for(50ms);  // the work waits in the queue: the loop is not running
    const auto start = std::chrono::steady_clock::now();
    loop.Close();
    waiter.join();
    // The waiter learns at once, not after its 10 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(queued, HandoffOutcome::Refused);
    HandoffOutcome late = HandoffOutcome::Done;
    std::thread lateWaiter([&] { late = RunOnUiThread(loop, [&] { ran = true; }, 1s); });
    lateWaiter.join();
    EXPECT_EQ(late, HandoffOutcome::Refused);
    loop.RunFor(10ms);
    EXPECT_FALSE(ran);
}

TEST(HeadlessLoop, TasksPostedFromManyThreadsAllRunInEachPostersOrder) {
    HeadlessLoop loop;
    constexpr int kPosters = 8, kTasks = 5'000;
    std::vector<int> next(kPosters, 0);  // touched only on the loop's thread
    std::atomic<int> outOfOrder{0}, done{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&, p] {
            for (int t = 0; t < kTasks; ++t)
                loop.Post([&, p, t] {
                    if (next[p]++ != t) ++outOfOrder;
                    if (++done == kPosters * kTasks) loop.Quit();
                });
        });
    // A wake-up lost by the loop would leave tasks queued: the run would end only at its time.
    loop.RunFor(20s);
    for (auto& t : posters) t.join();
    EXPECT_EQ(done, kPosters * kTasks);
    EXPECT_EQ(outOfOrder, 0);
}

TEST(HeadlessLoopTimers, TickUntilStoppedAndMayStopThemselves) {
    HeadlessLoop loop;
    int ticks = 0;
    int id = 0;
    id = loop.StartTimer(2, [&] {
        if (++ticks == 5) loop.StopTimer(id);
    });
    loop.RunFor(200ms);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST(HeadlessLoopTimers, ATickMayRestartItsTimerAsTheMonitorDoes) {
    HeadlessLoop loop;
    int ticks = 0;
    std::function<void()> tick;
    int id = 0;
    tick = [&] {
        loop.StopTimer(id);  // the monitor disables its timer first ...
        ++ticks;
        id = loop.StartTimer(2, tick);  // ... and enables it again at the end
    };
    id = loop.StartTimer(2, tick);
    loop.RunFor(100ms);
    EXPECT_GT(ticks, 10);
    EXPECT_EQ(loop.TimerCount(), 1u);
}

TEST(HeadlessLoopTimers, AQuitBeforeTheRunEndsIt) {
    HeadlessLoop loop;
    loop.Quit();
    const auto start = std::chrono::steady_clock::now();
    loop.Run();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
}  // namespace zent::hosting
