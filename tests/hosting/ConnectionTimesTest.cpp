// How long the host's web server keeps a connection: one that stays silent is closed after the
// idle time; a request whose head or body comes a byte at a time ends its connection at the
// request deadline, counted from the connection's start or the answer before it; a request
// that has arrived whole (a live stream, an answer that takes long) is never cut by it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "HostFixture.h"
#include "RawHttp.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/program/HostRuntime.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::GetRequest;
using testing::LoopbackSource;
using testing::RawConnection;

class ConnectionTimes : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    std::unique_ptr<testing::HostThread> host;

    void Start(std::optional<int> idleSeconds, std::optional<int> deadlineMs) {
        testing::InstallFakes(folder.Path());
        HostOptions options = testing::LoopbackOptions(folder.Path());
        if (idleSeconds) options.IdleTimeoutSeconds = *idleSeconds;
        if (deadlineMs) options.RequestDeadlineMs = *deadlineMs;
        host = std::make_unique<testing::HostThread>(options);
        ASSERT_TRUE(host->Started()) << host->StartError();
    }
    int Port() const { return host->Port(); }
    std::string HostLine() const { return "Host: 127.0.0.1:" + std::to_string(Port()) + "\r\n"; }

    // Sends bytes one at a time, every `every`, until the server ends the connection (its
    // time since `start`) or `limit` passes (nothing).
    static std::optional<Clock::duration> TrickleUntilClosed(RawConnection& connection, Clock::time_point start,
                                                             std::chrono::milliseconds every,
                                                             std::chrono::milliseconds limit) {
        const std::string filler(4096, 'a');
        for (std::size_t i = 0; Clock::now() - start < limit; ++i) {
            if (!connection.Send(filler.substr(i % filler.size(), 1)) || !connection.StillOpen())
                return Clock::now() - start;
            std::this_thread::sleep_for(every);
        }
        return std::nullopt;
    }
    static std::chrono::milliseconds Ms(Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d);
    }
};

TEST_F(ConnectionTimes, ASilentConnectionIsClosedAfterTheIdleTimeBeforeAndAfterARequest) {
    Start(1, 20'000);
    RawConnection silent(LoopbackSource(2), Port());
    RawConnection served(LoopbackSource(3), Port());
    const auto start = Clock::now();
    ASSERT_TRUE(served.Send(GetRequest("/output", Port())));
    const auto answer = served.Read(3s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    const auto answered = Clock::now();
    EXPECT_TRUE(silent.ReadUntilClosed(4s));
    EXPECT_GE(Ms(Clock::now() - start), 900ms);
    EXPECT_TRUE(served.ReadUntilClosed(4s));  // kept alive after its answer, then silent
    EXPECT_GE(Ms(Clock::now() - answered), 900ms);
}

TEST_F(ConnectionTimes, TheIdleTimeIsTenSecondsUnlessSet) {
    Start(std::nullopt, std::nullopt);
    RawConnection silent(LoopbackSource(2), Port());
    const auto start = Clock::now();
    EXPECT_FALSE(silent.ReadUntilClosed(9s));
    EXPECT_TRUE(silent.ReadUntilClosed(5s));
    const auto took = Ms(Clock::now() - start);
    EXPECT_GE(took, 9500ms);
    EXPECT_LT(took, 13000ms);
}

// Heads and bodies that keep coming, too slowly to ever be idle: the deadline ends them.
struct Trickled {
    const char* what;
    std::string (*begin)(const std::string& hostLine);
    friend void PrintTo(const Trickled& trickled, std::ostream* os) { *os << trickled.what; }
};

class TrickledRequests : public ConnectionTimes, public ::testing::WithParamInterface<Trickled> {};

TEST_P(TrickledRequests, EndAtTheDeadlineWhileOthersAreServed) {
    Start(10, 1500);
    RawConnection slow(LoopbackSource(4), Port());
    const auto start = Clock::now();
    ASSERT_TRUE(slow.Send(GetParam().begin(HostLine())));
    const auto ended = TrickleUntilClosed(slow, start, 100ms, 6s);
    ASSERT_TRUE(ended) << GetParam().what << " was never ended";
    EXPECT_GE(Ms(*ended), 1400ms);
    EXPECT_LT(Ms(*ended), 4000ms);
    RawConnection normal(LoopbackSource(5), Port());
    ASSERT_TRUE(normal.Send(GetRequest("/output", Port())));
    const auto answer = normal.Read(3s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
}

INSTANTIATE_TEST_SUITE_P(
    HeadAndBody, TrickledRequests,
    ::testing::Values(
        Trickled{"a head", [](const std::string& hostLine) { return "GET /output HTTP/1.1\r\n" + hostLine + "X-Slow: "; }},
        Trickled{"a body", [](const std::string& hostLine) {
                     return "POST /host/events HTTP/1.1\r\n" + hostLine +
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 4000\r\n\r\nname=";
                 }}),
    [](const ::testing::TestParamInfo<Trickled>& info) { return info.index == 0 ? "Head" : "Body"; });

TEST_F(ConnectionTimes, EachRequestOnAKeptConnectionHasTheWholeDeadline) {
    Start(10, 3000);
    RawConnection client(LoopbackSource(6), Port());
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(1000ms);  // together they pass the deadline counted once
        ASSERT_TRUE(client.Send(GetRequest("/output", Port()))) << "request " << i;
        const auto answer = client.Read(3s);
        ASSERT_TRUE(answer) << "request " << i;
        EXPECT_EQ(answer->Status, 200);
    }
}

TEST_F(ConnectionTimes, ALiveStreamOutlastsTheDeadline) {
    Start(10, 500);
    RawConnection listener(LoopbackSource(7), Port());
    ASSERT_TRUE(listener.Send(GetRequest("/events", Port())));
    ASSERT_TRUE(listener.WaitFor("\r\n\r\n", 3s));
    std::this_thread::sleep_for(1500ms);
    host->Runtime().Bus().Publish(BusEntry{});
    EXPECT_TRUE(listener.WaitFor("id: ", 3s)) << listener.Received();
    EXPECT_TRUE(listener.StillOpen());
}

}  // namespace
}  // namespace zent::hosting
