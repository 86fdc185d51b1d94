// A request waiting for the UI thread: taken at once when the answer comes within a moment;
// otherwise, with its connection suspended, resumed exactly once, with the work's answer, with
// 503 when its time runs out, or with 503 when the host stops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "SuspendedHandoffs.h"
#include "zent/hosting/runtime/HeadlessLoop.h"

namespace zent::hosting::web {
namespace {

using namespace std::chrono_literals;

struct Resumes {
    std::atomic<int> count{0};
    std::function<void()> Callback() {
        return [this] { ++count; };
    }
};

// As the server does once the answer did not come at once: suspended, to be resumed.
std::shared_ptr<PendingAnswer> StartSuspended(SuspendedHandoffs& handoffs, UiWork work, Resumes& resumes) {
    auto pending = handoffs.Start(std::move(work));
    pending->ResumeWhenSettled(resumes.Callback());
    return pending;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    return done();
}

TEST(SuspendedHandoffs, TheWorkRunsOnTheUiThreadAndItsAnswerIsResumedOnce) {
    HeadlessLoop loop;
    SuspendedHandoffs handoffs(loop, 5s, 0ms, {});
    Resumes resumes;
    std::thread::id ranOn;
    auto pending = StartSuspended(
        handoffs,
        [&](Response& answer) {
            ranOn = std::this_thread::get_id();
            answer.set_content("page", "text/plain");
        },
        resumes);
    loop.RunFor(50ms);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(resumes.count, 1);
    EXPECT_EQ(pending->Answer().status, 200);
    EXPECT_EQ(pending->Answer().body, "page");
}

TEST(SuspendedHandoffs, WorkNotStartedInTimeIsAnswered503AndNeverRuns) {
    HeadlessLoop loop;  // not running: the UI thread is busy elsewhere
    SuspendedHandoffs handoffs(loop, 100ms, 0ms, {});
    Resumes resumes;
    std::atomic<bool> ran{false};
    auto pending = StartSuspended(handoffs, [&](Response&) { ran = true; }, resumes);
    ASSERT_TRUE(WaitUntil([&] { return resumes.count == 1; }));
    EXPECT_EQ(pending->Answer().status, 503);
    EXPECT_NE(pending->Answer().body.find("did not answer within 100 ms"), std::string::npos);
    loop.RunFor(20ms);
    EXPECT_FALSE(ran);
    EXPECT_EQ(resumes.count, 1);
}

TEST(SuspendedHandoffs, WorkThatOverrunsIsAnswered503OnceAndItsLateAnswerDropped) {
    HeadlessLoop loop;
    SuspendedHandoffs handoffs(loop, 100ms, 0ms, {});
    Resumes resumes;
    auto pending = StartSuspended(
        handoffs,
        [](Response& answer) {
            std::this_thread::sleep_for(300ms);
            answer.set_content("late", "text/plain");
        },
        resumes);
    loop.RunFor(400ms);
    EXPECT_EQ(resumes.count, 1);
    EXPECT_EQ(pending->Answer().status, 503);
}

TEST(SuspendedHandoffs, ClosingAnswersEveryWaitingRequestAndRefusesLaterOnes) {
    HeadlessLoop loop;
    SuspendedHandoffs handoffs(loop, 10s, 0ms, {});
    Resumes waiting, later;
    auto first = StartSuspended(handoffs, [](Response&) {}, waiting);
    auto second = StartSuspended(handoffs, [](Response&) {}, waiting);
    handoffs.CloseAll();
    EXPECT_EQ(waiting.count, 2);
    EXPECT_EQ(first->Answer().status, 503);
    EXPECT_NE(second->Answer().body.find("shutting down"), std::string::npos);
    auto refused = StartSuspended(handoffs, [](Response&) {}, later);
    EXPECT_EQ(later.count, 1);
    EXPECT_EQ(refused->Answer().status, 503);
    loop.RunFor(20ms);  // the dropped work must not resume anything a second time
    EXPECT_EQ(waiting.count, 2);
}

TEST(SuspendedHandoffs, AStoppingUiThreadAnswersWhatItDropped) {
    HeadlessLoop loop;
    SuspendedHandoffs handoffs(loop, 10s, 0ms, {});
    Resumes resumes;
    auto pending = StartSuspended(handoffs, [](Response&) {}, resumes);
    loop.Close();
    EXPECT_EQ(resumes.count, 1);
    EXPECT_EQ(pending->Answer().status, 503);
}

TEST(SuspendedHandoffs, AnAnswerLookedForInTimeIsTakenWithoutResuming) {
    HeadlessLoop loop;
    SuspendedHandoffs handoffs(loop, 5s, 0ms, {});
    auto pending = handoffs.Start([](Response& answer) { answer.set_content("page", "text/plain"); });
    EXPECT_FALSE(pending->Settled());
    loop.RunFor(20ms);
    EXPECT_TRUE(pending->Settled());
    EXPECT_EQ(pending->Answer().body, "page");
}

TEST(SuspendedHandoffs, AnAnswerNotYetInIsResumedOnceItComes) {
    HeadlessLoop loop;
    SuspendedHandoffs handoffs(loop, 5s, 0ms, {});
    auto pending = handoffs.Start([](Response& answer) { answer.set_content("page", "text/plain"); });
    EXPECT_FALSE(pending->Settled());  // the UI thread is not running
    Resumes resumes;
    pending->ResumeWhenSettled(resumes.Callback());
    EXPECT_EQ(resumes.count, 0);
    loop.RunFor(20ms);
    EXPECT_EQ(resumes.count, 1);
    EXPECT_EQ(pending->Answer().body, "page");
}

TEST(SuspendedHandoffs, AResumeAskedForAfterTheAnswerCameRunsAtOnce) {
    HeadlessLoop loop;
    SuspendedHandoffs handoffs(loop, 5s, 0ms, {});
    auto pending = handoffs.Start([](Response& answer) { answer.set_content("page", "text/plain"); });
    loop.RunFor(20ms);  // answered while the server was still suspending the connection
    Resumes resumes;
    pending->ResumeWhenSettled(resumes.Callback());
    EXPECT_EQ(resumes.count, 1);
}

TEST(SuspendedHandoffs, TheClockTicks) {
    HeadlessLoop loop;
    std::atomic<int> ticks{0};
    SuspendedHandoffs handoffs(loop, 10s, 20ms, [&] { ++ticks; });
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 3; }));
}

}  // namespace
}  // namespace zent::hosting::web
