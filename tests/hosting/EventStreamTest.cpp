// The live stream GET /events: its text, and the host serving it: entries live and in order,
// a resume without loss or doubles, a listener told what it missed, the heartbeat, the bound
// on listeners, and a listener that never reads while a burst is published.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "HostFixture.h"
#include "RawHttp.h"
#include "zent/hosting/bus/EventStreamText.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::GetRequest;
using testing::LoopbackSource;
using testing::RawConnection;
using testing::StreamEvents;

// Builds an entry with just a kind and a value. Sequence and Time keep their defaults, so the
// tests take expected ids from the bus and not from the entry they made.
BusEntry Note(std::string value) {
    BusEntry entry;
    entry.Kind = BusKind::HostNote;
    entry.Value = std::move(value);
    return entry;
}

TEST(EventStreamText, AnEntryIsOneEventWithItsSequenceKindAndOneDataLine) {
    BusEntry entry;
    entry.Sequence = 7;
    entry.Time = "24-Dec-2026 18:00:00";
    entry.Kind = BusKind::InputEvent;
    entry.EventID = "TV-on";
    // The line break is the point of this value. A raw one would split the data line in two, but
    // JSON writes it as an escape, so the event still has three lines and parsing gives the break
    // back.
    entry.Value = "two\nlines";
    const std::string text = StreamEventText(entry);
    const auto events = StreamEvents(text);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].size(), 3u) << text;
    EXPECT_EQ(events[0][0], "id: 7");
    EXPECT_EQ(events[0][1], "event: input-event");
    // rfind with position 0 is a prefix test, and substr(6) below then drops exactly the six
    // characters of "data: ".
    ASSERT_EQ(events[0][2].rfind("data: ", 0), 0u);
    const auto data = json::parse(events[0][2].substr(6));
    EXPECT_EQ(data["seq"], 7);
    EXPECT_EQ(data["kind"], "input-event");
    EXPECT_EQ(data["id"], "TV-on");
    EXPECT_EQ(data["value"], "two\nlines");
    // A kind without a received command leaves the key out altogether, rather than writing it as
    // null or empty.
    EXPECT_FALSE(data.contains("received"));
}

TEST(EventStreamText, AReceivedCommandAndASendCarryTheirFields) {
    BusEntry received;
    received.Kind = BusKind::Received;
    // The values are positional, so their order matters: the 2 is what comes out as "repeat"
    // below.
    received.Received = host::ReceivedCommand{true, "SONY", "Power", "G0101", 1, 2, {}, {}, true};
    received.Echo = true;
    const auto r = json::parse(BusEntryJson(received));
    EXPECT_EQ(r["received"]["protocol"], "SONY");
    EXPECT_EQ(r["received"]["command"], "Power");
    EXPECT_EQ(r["received"]["repeat"], 2);
    EXPECT_EQ(r["received"]["echo"], true);
    BusEntry sent;
    sent.Kind = BusKind::Sent;
    // Here 3 is read back as the zone, and the nested pair {1, "sent"} as status and line.
    sent.Send = SendRecord{"NEC", "Mute", 3, 2, "web", {1, "sent"}};
    const auto s = json::parse(BusEntryJson(sent));
    EXPECT_EQ(s["send"]["zone"], 3);
    EXPECT_EQ(s["send"]["status"], 1);
    EXPECT_EQ(s["send"]["line"], "sent");
    EXPECT_EQ(StreamMissedText(6), "event: missed\ndata: {\"missed\":6}\n\n");
    // In an event stream a line that starts with a colon is a comment, so a heartbeat keeps bytes
    // flowing without raising an event at the client.
    EXPECT_EQ(StreamHeartbeatText().front(), ':');
}

// With both given, "12" and "5" yield 12, so the header wins. Text that is not a plain number
// yields no resume point: "-1" must not wrap round to a huge unsigned value, and twenty nines
// exceed the 64-bit maximum of 18446744073709551615.
TEST(EventStreamText, TheResumePointIsTheLastEventIdElseTheAfterParameter) {
    const struct {
        const char* lastEventId;
        const char* after;
        std::optional<std::uint64_t> expected;
    } cases[] = {
        {"", "", std::nullopt}, {"12", "", 12}, {"", "5", 5}, {"12", "5", 12},
        {"x", "", std::nullopt}, {"", "-1", std::nullopt}, {"99999999999999999999", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StreamResumePoint(c.lastEventId, c.after), c.expected) << c.lastEventId << "/" << c.after;
}

class LiveStream : public ::testing::Test {
protected:
    // The folder is declared before the host, so it is destroyed after it: the host's thread has
    // been joined before the folder holding its plug-ins goes away.
    fixture::TempFolder folder;
    std::unique_ptr<testing::HostThread> host;

    // Called by each test instead of a SetUp, so that a test can pick small limits or a fast
    // heartbeat before the host exists. The defaults are large enough to stay out of the way of
    // tests about something else.
    void Start(std::size_t listeners = 128, std::size_t queue = 4096, int heartbeatMs = 15'000) {
        testing::InstallFakes(folder.Path());
        HostOptions options = testing::LoopbackOptions(folder.Path());
        options.EventsListeners = listeners;
        options.EventsQueue = queue;
        options.EventsHeartbeatMs = heartbeatMs;
        host = std::make_unique<testing::HostThread>(options);
        ASSERT_TRUE(host->Started()) << host->StartError();
    }
    EventBus& Bus() { return host->Runtime().Bus(); }

    // Returns once the blank line that ends the response headers is in, whatever the status, so
    // callers can read the code with substr(9, 3), just past "HTTP/1.1 ". Text in extra goes in
    // among the request headers and must bring its own closing line break. The checks are EXPECT
    // because gtest's ASSERT cannot be used in a function that returns a value.
    RawConnection Listen(const std::string& path = "/events", const std::string& extra = "") {
        RawConnection listener(LoopbackSource(40), host->Port());
        EXPECT_TRUE(listener.Send(GetRequest(path, host->Port(), extra)));
        EXPECT_TRUE(listener.WaitFor("\r\n\r\n", 3s));
        return listener;
    }
    // The stream's events once at least `count` have come (waiting up to 3 s).
    static std::vector<std::vector<std::string>> EventsOf(RawConnection& listener, std::size_t count) {
        // The whole text so far is parsed again on each round, so an event split over two reads is
        // counted once it is complete. At the deadline whatever came is returned, possibly fewer
        // than count, so callers check the size before they index.
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (StreamEvents(listener.StreamedSoFar()).size() < count && std::chrono::steady_clock::now() < deadline)
            listener.ReadSome(50ms);
        return StreamEvents(listener.StreamedSoFar());
    }
    static std::vector<std::uint64_t> IdsOf(const std::vector<std::vector<std::string>>& events) {
        std::vector<std::uint64_t> ids;
        // Events whose first line is not an id, such as the missed notice, are skipped, so a
        // result can be shorter than its input.
        for (const auto& lines : events)
            if (!lines.empty() && lines[0].rfind("id: ", 0) == 0) ids.push_back(std::stoull(lines[0].substr(4)));
        return ids;
    }
};

TEST_F(LiveStream, EntriesArriveLiveInOrderAndAResumeLosesAndDoublesNothing) {
    Start();
    RawConnection first = Listen();
    EXPECT_NE(first.Received().find("text/event-stream"), std::string::npos) << first.Received();
    // Starting the host may already have put entries on the bus, so the expected ids are counted
    // from here and not from zero.
    const std::uint64_t start = Bus().LastSequence();
    for (int i = 1; i <= 3; ++i) Bus().Publish(Note("n" + std::to_string(i)));
    const auto events = EventsOf(first, 3);
    EXPECT_EQ(IdsOf(events), (std::vector<std::uint64_t>{start + 1, start + 2, start + 3}));
    // Fatal, unlike the check above it, because the next lines index the third event.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2][1], "event: host");
    EXPECT_EQ(json::parse(events[2][2].substr(6))["value"], "n3");

    // Gone, and two published meanwhile: a reconnect with the last id it saw gets just those.
    { RawConnection closed = std::move(first); }
    Bus().Publish(Note("n4"));
    Bus().Publish(Note("n5"));
    // n4 and n5 were published while nobody listened and must come from what the bus kept, while
    // n6 is published after the reconnect. Ids start+4 to start+6 without a gap or repeat show
    // that the kept and the live entries join up.
    RawConnection resumed = Listen("/events", "Last-Event-ID: " + std::to_string(start + 3) + "\r\n");
    Bus().Publish(Note("n6"));
    EXPECT_EQ(IdsOf(EventsOf(resumed, 3)), (std::vector<std::uint64_t>{start + 4, start + 5, start + 6}));
    RawConnection after = Listen("/events?after=" + std::to_string(start + 4));
    EXPECT_EQ(IdsOf(EventsOf(after, 2)), (std::vector<std::uint64_t>{start + 5, start + 6}));
    // A parameter that is present but not a number is refused with 400; it is not treated as if no
    // resume point had been given.
    RawConnection bad = Listen("/events?after=soon");
    EXPECT_EQ(bad.Received().substr(9, 3), "400");
}

TEST_F(LiveStream, AListenerThatFellBehindIsToldHowManyItMissed) {
    // With room for 4 entries, a burst of 10 leaves start+7 to start+10. A listener resuming at
    // start has therefore missed 10 - 4 = 6, and gets five events: the notice first, then the four
    // kept entries.
    Start(128, 4);
    const std::uint64_t start = Bus().LastSequence();
    for (int i = 0; i < 10; ++i) Bus().Publish(Note("burst"));
    RawConnection late = Listen("/events?after=" + std::to_string(start));
    const auto events = EventsOf(late, 5);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], (std::vector<std::string>{"event: missed", "data: {\"missed\":6}"}));
    EXPECT_EQ(IdsOf(events), (std::vector<std::uint64_t>{start + 7, start + 8, start + 9, start + 10}));
}

TEST_F(LiveStream, AQuietStreamGetsAHeartbeat) {
    // Nothing is published in this test, so the 100 ms heartbeat has to come from the idle stream
    // itself.
    Start(128, 4096, 100);
    RawConnection listener = Listen();
    EXPECT_TRUE(listener.WaitFor(": keep-alive\n\n", 2s)) << listener.Received();
}

TEST_F(LiveStream, ListenersAreBoundedAndAPlaceFreesWhenOneLeaves) {
    // The short heartbeat matters here as well: it sets how soon the place of a departed listener
    // is freed.
    Start(3, 4096, 100);
    std::vector<RawConnection> listeners;
    for (int i = 0; i < 3; ++i) {
        listeners.push_back(Listen());
        EXPECT_EQ(listeners.back().Received().substr(9, 3), "200");
    }
    RawConnection refused = Listen();
    EXPECT_EQ(refused.Received().substr(9, 3), "503");
    // Destroying the connection is how this client leaves; the server is told nothing else.
    listeners.pop_back();
    // The server learns the client is gone at its next heartbeat.
    bool admitted = false;
    for (int attempt = 0; attempt < 40 && !admitted; ++attempt) {
        std::this_thread::sleep_for(100ms);
        // The connection is a temporary that closes at the end of the statement, so an attempt
        // does not hold a place while the next one runs. Forty attempts, 100 ms apart, allow at
        // least 4 s.
        admitted = Listen().Received().substr(9, 3) == "200";
    }
    EXPECT_TRUE(admitted);
}

TEST_F(LiveStream, AListenerThatNeverReadsDoesNotSlowABurstOnTheUiThread) {
    // 10,000 entries against a queue of 256 overrun the stuck listener many times over, so
    // publishing has to go on without waiting for it.
    Start(128, 256);
    // The same burst with no listener first: the build (sanitizers, optimisation) sets the pace.
    const auto burst = [this] {
        const auto start = std::chrono::steady_clock::now();
        // Publishing happens on the UI thread, and the call returns when the work is done, so the
        // time measured covers the whole burst.
        host->OnUiThread([this] {
            for (int i = 0; i < 10'000; ++i) Bus().Publish(Note(std::string(200, 'b')));
        });
        return std::chrono::steady_clock::now() - start;
    };
    const auto alone = burst();
    RawConnection stuck = Listen();  // never read from again
    const auto withStuck = burst();
    const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    // The limit scales with the build's own pace, and the fixed 500 ms absorbs scheduling noise
    // when the first burst is very short: 100 ms alone allows up to 800 ms.
    EXPECT_LT(withStuck, 3 * alone + 500ms) << ms(withStuck) << " ms against " << ms(alone) << " ms alone";
    // The server goes on serving others meanwhile.
    auto client = host->Client();
    auto log = client.Get("/log");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->status, 200);
}

TEST_F(LiveStream, StoppingTheHostEndsEveryStream) {
    Start();
    std::vector<RawConnection> listeners;
    for (int i = 0; i < 5; ++i) listeners.push_back(Listen());
    // Returns after the host's thread has been joined, so the streams must be closed by then or
    // soon after. The fixture's destructor calls Stop again, which then finds nothing left to do.
    host->Stop();
    for (auto& listener : listeners) EXPECT_TRUE(listener.ReadUntilClosed(3s));
}

}  // namespace
}  // namespace zent::hosting
