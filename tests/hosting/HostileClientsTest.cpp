// The host's web server against clients that misbehave, on raw sockets from several loopback
// addresses: connections that stay idle or send their head a byte at a time, bodies and heads
// beyond every limit, requests hidden behind a refused one, ambiguous and pipelined requests.
// The test's own client (127.0.0.1) must be served throughout.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "RawHttp.h"
#include "zent/hosting/runtime/DescriptorLimit.h"
#include "zent/hosting/plugins/HostActions.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/hosting/web/RequestHead.h"
#include "zent/hosting/web/WebServer.h"
#include "zent/sim/SimKavrin.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;
using testing::GetRequest;
using testing::LoopbackSource;
using testing::RawConnection;

// Runs a real host with fake plug-ins in this process and talks to its web server over raw
// sockets, so that malformed, endless or oversized requests can be sent byte for byte. Each test
// gets a fresh host from SetUp and picks its own loopback sources, because the server limits
// connections per address; source 1 is kept for the normal client. A test checks the answers or
// the state of the connections, and where a request must not take effect it also looks into the
// host's action list. A last test, outside the fixture, checks the descriptor limit that so many
// connections depend on.
class HostileClients : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    std::unique_ptr<testing::HostThread> host;

    void SetUp() override {
        ASSERT_GE(RaiseDescriptorLimit(), 4096u) << "this test needs descriptors for its connections";
        testing::InstallFakes(folder.Path());
        // The fakes have to be in the folder before the host starts on it. A fatal failure in
        // SetUp keeps the test body from running, so the tests may use host without checking it.
        host = std::make_unique<testing::HostThread>(testing::LoopbackOptions(folder.Path()),
                                                     [](HostRuntime& runtime) { runtime.Sim()->SetLoopback(false); });
        ASSERT_TRUE(host->Started()) << host->StartError();
    }
    int Port() const { return host->Port(); }
    std::string HostLine() const { return "Host: 127.0.0.1:" + std::to_string(Port()) + "\r\n"; }

    // The output page (a plug-in call on the UI thread) asked from 127.0.0.1 on a new connection.
    void ExpectOutputPageWithin(std::chrono::milliseconds limit) {
        // The clock starts before connecting, so time spent waiting to be accepted counts too.
        // Read waits up to 5 s, longer than the limits used here, so a late answer is reported
        // with its time instead of as a missing one.
        const auto start = std::chrono::steady_clock::now();
        RawConnection normal(LoopbackSource(1), Port());
        ASSERT_TRUE(normal.Open());
        ASSERT_TRUE(normal.Send(GetRequest("/output", Port())));
        const auto answer = normal.Read(5s);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Status, 200);
        EXPECT_NE(answer->Body.find("fake output GET"), std::string::npos);
        EXPECT_LT(took, limit) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    }

    // Connections from sources first, first+1, ..., perSource from each.
    std::vector<RawConnection> Connections(int first, int sources, int perSource) {
        std::vector<RawConnection> connections;
        // Connections(10, 10, 200) takes sources 10 to 19 with 200 connections each, 2000 in all.
        // Whether a connection opened is not checked here; callers find out through Send, Read or
        // StillOpen.
        for (int s = 0; s < sources; ++s)
            for (int c = 0; c < perSource; ++c) connections.emplace_back(LoopbackSource(first + s), Port());
        return connections;
    }
};

TEST_F(HostileClients, IdleAndSlowConnectionsLeaveANormalRequestAnsweredWithinASecond) {
    auto idle = Connections(10, 10, 200);  // 2000 that never send a byte
    auto slow = Connections(2, 3, 100);    // 300 whose head never ends
    // The head stops inside the value of X-Slow. Every "a" sent later lengthens that value, and
    // the blank line that would end the head never comes.
    for (auto& c : slow) ASSERT_TRUE(c.Send("GET /output HTTP/1.1\r\n" + HostLine() + "X-Slow: "));
    std::atomic<bool> trickling{true};
    // Until the join only this thread touches the slow connections. The assertions inside
    // ExpectOutputPageWithin leave just that helper, so the join is still reached; a fatal
    // assertion placed directly between here and the join would destroy a joinable thread and end
    // the program.
    std::thread trickle([&] {
        while (trickling) {
            for (auto& c : slow) c.Send("a");
            std::this_thread::sleep_for(300ms);
        }
    });
    std::this_thread::sleep_for(300ms);  // the server has taken them all
    for (int i = 0; i < 5; ++i) ExpectOutputPageWithin(1s);
    // The flag has to fall before the join, or the loop would never end. After the join the slow
    // connections can be counted without a second thread sending on them.
    trickling = false;
    trickle.join();
    int openIdle = 0, openSlow = 0;
    for (auto& c : idle) openIdle += c.StillOpen();
    for (auto& c : slow) openSlow += c.StillOpen();
    // They were held, not refused: the server kept them while it served the normal client.
    EXPECT_EQ(openIdle, 2000);
    EXPECT_EQ(openSlow, 300);
}

TEST_F(HostileClients, OneAddressGetsAtMostItsShareAndTheOthersAreStillServed) {
    // Taken from the server's own default, so the test follows when that share changes. The 50
    // connections on top are the ones that must be closed.
    const int share = WebServerOptions{}.MostConnectionsPerAddress;
    auto greedy = Connections(50, 1, share + 50);
    std::this_thread::sleep_for(300ms);
    int open = 0;
    for (auto& c : greedy) open += c.StillOpen();
    // An exact count: a lower one would mean that connections within the share were dropped as
    // well.
    EXPECT_EQ(open, share);
    ExpectOutputPageWithin(1s);
}

TEST_F(HostileClients, TwoHundredKeepAliveClientsAreAllServed) {
    auto clients = Connections(20, 4, 50);
    int good = 0;
    for (int round = 0; round < 5; ++round) {
        // All 200 requests in flight at once, each needing the UI thread.
        for (auto& c : clients) ASSERT_TRUE(c.Send(GetRequest("/output", Port())));
        // Reading starts only after all 200 requests are sent. The same connections serve all five
        // rounds, so one that the server closed after an answer would fail in the next round.
        for (auto& c : clients) {
            const auto answer = c.Read(10s);
            good += answer && answer->Status == 200 && answer->Body.find("fake output GET") != std::string::npos;
        }
    }
    EXPECT_EQ(good, 200 * 5);
    // With 200 requests waiting at once, the plug-ins must still have been called on their own
    // thread alone.
    EXPECT_EQ(host->Runtime().Plugins().OffThreadCalls(), 0u);
}

// A refused post whose body holds requests of its own: at the body's start, and at 4 KiB into
// the connection (where a server that read the head in 4 KiB blocks would resume).
std::string PostWithHiddenRequests(const std::string& refusedHeaders, int port) {
    const std::string own = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    // Each hidden request is complete and correct by itself, with the right Host and an exact
    // length. If the server ever parsed it as a request, it would add an action.
    const auto hidden = [&](const std::string& input) {
        const std::string form = "input=" + input + "&output=hidden-send";
        return "POST /host/actions HTTP/1.1\r\n" + own +
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(form.size()) + "\r\n\r\n" + form;
    };
    const std::string first = hidden("hidden-at-body");
    const std::string second = hidden("hidden-at-4k");
    const std::string headStart = "POST /host/actions HTTP/1.1\r\n" + refusedHeaders +
                                  "Content-Type: text/plain\r\nContent-Length: ";
    // The head's length depends on the digits of the body's length.
    std::string body;
    // The padding puts the second hidden request at byte 4096 of the connection, but the head's
    // own size depends on how many digits the body length has, so each count is tried until it
    // matches. With a headStart of 120 bytes, four digits and the closing \r\n\r\n give a head of
    // 128, and first plus padding fill 3968 bytes. Head and first together must stay below 4096,
    // or the unsigned subtraction wraps.
    for (std::size_t digits = 1; digits < 8; ++digits) {
        body = first + std::string(4096 - (headStart.size() + digits + 4) - first.size(), '\n') + second;
        if (std::to_string(body.size()).size() == digits) break;
    }
    return headStart + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_F(HostileClients, ARequestHiddenInARefusedPostNeverRuns) {
    const std::string own = HostLine();
    // The last case replaces the right Host line instead of adding a second one, so it is refused
    // for the name and not for a duplicate.
    const struct {
        const char* name;
        std::string headers;
        int status;
    } cases[] = {
        {"foreign origin", own + "Origin: http://evil.example\r\n", 403},
        {"foreign site", own + "Sec-Fetch-Site: cross-site\r\n", 403},
        {"rebound host name", "Host: attacker.example:" + std::to_string(Port()) + "\r\n", 400},
    };
    for (const auto& c : cases) {
        RawConnection connection(LoopbackSource(30), Port());
        const std::string request = PostWithHiddenRequests(c.headers, Port());
        // rfind gives the last hidden request, which confirms the offset worked out in
        // PostWithHiddenRequests before the server is judged by it.
        ASSERT_EQ(request.rfind("POST /host/actions"), 4096u) << c.name;
        ASSERT_TRUE(connection.Send(request)) << c.name;
        const auto answer = connection.Read(3s);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->Status, c.status) << c.name;
        EXPECT_NE(answer->Head.find("Connection: close"), std::string::npos) << c.name;
        std::string rest;
        // One refusal and then the end of the stream: any further byte would be an answer to a
        // hidden request.
        EXPECT_TRUE(connection.ReadUntilClosed(3s, &rest)) << c.name;
        EXPECT_EQ(rest, "") << c.name << ": a second answer came";
    }
    // Also covers a hidden request that ran without its answer reaching the client.
    EXPECT_TRUE(host->Runtime().Actions().All().empty());
}

// One chunk of a chunked body: the size in hexadecimal, the data, and a line end after each.
// Chunk("3") gives 1\r\n3\r\n, and 16 KiB of data starts with 4000. Empty data would give the size
// 0, which marks the last chunk.
std::string Chunk(const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

TEST_F(HostileClients, AChunkedBodyIsRefusedAsSoonAsItPassesTheLimit) {
    for (const char* path : {"/sim/remote", "/sim/zone", "/host/actions", "/host/events", "/output"}) {
        RawConnection connection(LoopbackSource(31), Port());
        ASSERT_TRUE(connection.Send(std::string("POST ") + path + " HTTP/1.1\r\n" + HostLine() +
                                    "Content-Type: application/x-www-form-urlencoded\r\n"
                                    "Transfer-Encoding: chunked\r\n\r\n"));
        // Just past the limit, then the body would go on for ever: the answer must not wait.
        const std::string piece(16 * 1024, 'x');
        // Only the last piece takes the total past the limit, so the server has no reason to close
        // earlier and every send must succeed. The closing zero chunk is never sent.
        for (std::size_t sent = 0; sent <= kLargestRequestBody; sent += piece.size())
            ASSERT_TRUE(connection.Send(Chunk(piece))) << path;
        const auto answer = connection.Read(3s);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->Status, 413) << path;
        EXPECT_TRUE(connection.ReadUntilClosed(3s)) << path;
    }
    // A chunked body within the limit is taken like any other.
    RawConnection fits(LoopbackSource(31), Port());
    // The decoded body is the single character 3; the zero chunk and the blank line end it.
    ASSERT_TRUE(fits.Send("POST /sim/zone HTTP/1.1\r\n" + HostLine() +
                          "Content-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunk("3") +
                          "0\r\n\r\n"));
    const auto answer = fits.Read(3s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200) << answer->Body;
    EXPECT_EQ(answer->Body, "{\"zone\":3}");
}

TEST_F(HostileClients, APostWithoutALengthGets411AndHostFormsTakeTheWholeLimit) {
    RawConnection lengthless(LoopbackSource(32), Port());
    // The form follows the head, but neither a length nor chunked coding announces it. The server
    // has to refuse instead of taking the body as empty.
    ASSERT_TRUE(lengthless.Send("POST /host/actions HTTP/1.1\r\n" + HostLine() +
                                "Content-Type: application/x-www-form-urlencoded\r\n\r\ninput=a&output=b"));
    const auto refused = lengthless.Read(3s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Status, 411);
    EXPECT_TRUE(host->Runtime().Actions().All().empty());

    auto client = host->Client();
    // The pad field only brings the form above 60 KiB. The stored input name below shows that the
    // fields were still read from a body of that size.
    const std::string form = "input=big-form&output=y&pad=" + std::string(60 * 1024, 'p');
    auto added = client.Post("/host/actions", form, "application/x-www-form-urlencoded");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200) << added->body;
    ASSERT_EQ(host->Runtime().Actions().All().size(), 1u);
    EXPECT_EQ(host->Runtime().Actions().All()[0].InputEventID, "big-form");
}

// Each line has its own name, so the fields differ and only their number and size matter.
// Headers(90, 100) gives 10 lines of 113 bytes and 80 of 114, 10250 bytes in all.
std::string Headers(int count, std::size_t valueSize) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "X-Field-" + std::to_string(i) + ": " + std::string(valueSize, 'v') + "\r\n";
    return lines;
}

TEST_F(HostileClients, TooManyOrTooLargeHeadersGet431) {
    // The two limits are tried apart: many fields of 10 bytes break the count while the head stays
    // small, and 20 fields of 4096 bytes break the size while their count is low.
    const struct {
        int count;
        std::size_t size;
        int status;
    } cases[] = {
        {90, 100, 200},                                  // within both limits
        {static_cast<int>(kMostRequestHeaders) + 50, 10, 431},
        {20, 4096, 431},                                 // 80 KiB of head
        {2000, 8192, 431},                               // 16 MB: refused long before its end
    };
    for (const auto& c : cases) {
        RawConnection connection(LoopbackSource(33), Port());
        // The server may answer and close before all is sent: the answer is what counts.
        connection.Send(GetRequest("/log", Port(), Headers(c.count, c.size)));
        const auto answer = connection.Read(5s);
        ASSERT_TRUE(answer) << c.count << " x " << c.size;
        EXPECT_EQ(answer->Status, c.status) << c.count << " x " << c.size;
    }
    ExpectOutputPageWithin(1s);
}

TEST_F(HostileClients, AmbiguousRequestsAreRefused) {
    const std::string own = HostLine();
    const std::string form = "input=twice&output=y";
    const std::string length = "Content-Length: " + std::to_string(form.size()) + "\r\n";
    // Each case can be read in two ways. With two lengths, 20 covers the whole form while 5 covers
    // only "input" and would leave the rest to be taken as another request. With a length and
    // chunks, the 20 bytes would begin at the chunk's size line.
    const struct {
        const char* name;
        std::string head;
    } cases[] = {
        {"two Host headers, ours first", "GET /host/actions HTTP/1.1\r\n" + own + "Host: attacker.example\r\n\r\n"},
        {"two lengths", "POST /host/actions HTTP/1.1\r\n" + own + length + "Content-Length: 5\r\n\r\n" + form},
        {"a length and chunks", "POST /host/actions HTTP/1.1\r\n" + own + length +
                                    "Transfer-Encoding: chunked\r\n\r\n" + Chunk(form) + "0\r\n\r\n"},
    };
    for (const auto& c : cases) {
        RawConnection connection(LoopbackSource(34), Port());
        ASSERT_TRUE(connection.Send(c.head)) << c.name;
        const auto answer = connection.Read(3s);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->Status, 400) << c.name;
    }
    EXPECT_TRUE(host->Runtime().Actions().All().empty());
}

TEST_F(HostileClients, PipelinedRequestsAreAnsweredInOrder) {
    RawConnection connection(LoopbackSource(35), Port());
    // The plug-in's page waits for the UI thread; the log is answered at once: still in order.
    std::string requests;
    for (int i = 0; i < 10; ++i) requests += GetRequest(i % 2 == 0 ? "/output" : "/log", Port());
    // All ten go out before the first read, so later requests can already be waiting while an
    // earlier one is being answered.
    ASSERT_TRUE(connection.Send(requests));
    for (int i = 0; i < 10; ++i) {
        const auto answer = connection.Read(5s);
        ASSERT_TRUE(answer) << "answer " << i;
        EXPECT_EQ(answer->Status, 200) << i;
        // Every answer has status 200, so only the body tells whether answer i belongs to request
        // i.
        const char* expected = i % 2 == 0 ? "fake output GET" : "\"entries\"";
        EXPECT_NE(answer->Body.find(expected), std::string::npos) << i << ": " << answer->Body.substr(0, 80);
    }
}

}  // namespace
}  // namespace zent::hosting

namespace zent::hosting {
namespace {

TEST(DescriptorLimit, TheHostRaisesItsSoftLimitToTheHardOneAtStart) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max <= 256) GTEST_SKIP() << "the hard limit leaves nothing to raise";
    // The copy keeps rlim_max, so only the soft limit drops. A lowered hard limit could not be
    // raised again without privileges, and the host would have nothing to raise to.
    rlimit lowered = limit;
    lowered.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    fixture::TempFolder folder;
    testing::InstallFakes(folder.Path());
    testing::HostThread host(testing::LoopbackOptions(folder.Path()));
    ASSERT_TRUE(host.Started()) << host.StartError();
    rlimit now{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
    // Compared with the hard limit read at the beginning, before the soft one was lowered to 256.
    EXPECT_EQ(now.rlim_cur, limit.rlim_max);
}

}  // namespace
}  // namespace zent::hosting
