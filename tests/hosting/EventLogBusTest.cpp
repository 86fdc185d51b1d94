// The event log as a subscriber of the event bus: what the bus carries becomes the log's
// entries at once and in order, numbered as before; received commands stay out; the log
// keeps only its newest entries; a subscriber that never reads costs the others nothing.
#include <gtest/gtest.h>

#include "zent/hosting/bus/BusEntries.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/bus/EventLog.h"

namespace zent::hosting {
namespace {

// Connects an EventLog to an EventBus with Follow, publishes on the bus or through the log's
// AddNote, and reads the result with After. Each entry is in the log by the time the publishing
// call returns, so nothing here waits. The log filters what it hears and numbers what it keeps, so
// its sequence and the bus's drift apart. Follow has to come before the publishes a test wants
// logged, and the log is declared after the bus so that it is destroyed first. The two clocks give
// different years, which shows whose stamp an entry carries.
host::DateTime BusTime() { return {2026, 12, 25, 1, 2, 3}; }
host::DateTime LogTime() { return {1999, 1, 1, 0, 0, 0}; }

// Known is set and both names are filled in, so the command stays out of the log for its kind and
// not for being unrecognised.
host::ReceivedCommand Stored(const char* protocol, const char* command) {
    host::ReceivedCommand received;
    received.Known = true;
    received.Protocol = protocol;
    received.Command = command;
    received.Code = "G1";
    return received;
}

TEST(EventLogOnTheBus, KeepsWhatTheBusCarriesButTheReceivedCommands) {
    EventBus bus(100, BusTime);
    EventLog log(LogTime);
    log.Follow(bus);
    host::HalvaneEvent event;
    event.EventID = "TV-on";
    event.EventValue = std::string("SONY&Power");
    bus.Publish(EventEntry(BusKind::InputEvent, event));
    bus.Publish(ReceivedEntry(Stored("SONY", "Power"), false));
    // The 2 is the zone and the 3 the number of times. The status text ends in a line break, which
    // the log's one-line note must not carry.
    bus.Publish(SentEntry({"NEC", "Mute", 2, 3, "web", {1, "Last operation status: Command sent successfully!\r\n"}}));
    bus.Publish(NoteEntry(BusKind::PluginState, "monitoring started"));
    log.AddNote("a note through the log");  // published, and kept from the bus

    const auto entries = log.After(0);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Kind, LogKind::InputEvent);
    EXPECT_EQ(entries[0].EventID, "TV-on");
    EXPECT_EQ(entries[0].Value, "SONY&Power");
    EXPECT_EQ(entries[1].Kind, LogKind::HostNote);
    EXPECT_EQ(entries[1].Value,
              "sent NEC&Mute (zone 2, 3 times, for web): Last operation status: Command sent successfully!");
    EXPECT_EQ(entries[2].Value, "monitoring started");
    EXPECT_EQ(entries[3].Value, "a note through the log");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Sequence, i + 1);  // the log's own numbers, without gaps
        // Holds for the AddNote entry too: it went through the bus, so the log's own 1999 clock
        // was not used.
        EXPECT_EQ(entries[i].Time, "25-Dec-2026 01:02:03");  // the bus's stamp
    }
    EXPECT_EQ(log.LastSequence(), 4u);
    // The bus counted five publishes and the log four, the received command making the difference.
    EXPECT_EQ(bus.LastSequence(), 5u);
}

TEST(EventLogOnTheBus, TheListenerHearsEachEntryAsItIsPublished) {
    EventBus bus;
    EventLog log;
    log.Follow(bus);
    std::vector<std::string> heard;
    // The listener calls back into the log while it is being notified, so that call must not
    // deadlock. It records the value before adding, which keeps "first" ahead of "second", and it
    // ends there because "second" adds nothing more.
    log.SetListener([&heard, &log](const LogEntry& entry) {
        heard.push_back(entry.Value);
        // A listener that adds in turn is heard too, after it.
        if (entry.Value == "first") log.AddNote("second");
    });
    log.AddNote("first");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST(EventLogOnTheBus, KeepsItsNewestEntriesUpToItsCapacity) {
    EventBus bus;
    EventLog log(host::LocalNow, 3);
    log.Follow(bus);
    for (int i = 1; i <= 5; ++i) bus.Publish(NoteEntry(BusKind::HostNote, std::to_string(i)));
    const auto entries = log.After(0);
    // Five notes into three places leave 3, 4 and 5 with their numbers unchanged, so a cursor of 4
    // still yields just the last one.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.front().Value, "3");
    EXPECT_EQ(entries.front().Sequence, 3u);
    EXPECT_EQ(log.After(4).size(), 1u);
    EXPECT_EQ(log.LastSequence(), 5u);
}

TEST(EventLogOnTheBus, ABurstReachesTheLogWholeWhileAStuckSubscriberOnlyMissesEntries) {
    constexpr int kBurst = 10'000;
    constexpr std::size_t kStuckQueue = 64;
    EventBus bus(kBurst);
    EventLog log(host::LocalNow, kBurst);
    log.Follow(bus);
    // The pointer has to be held even though nothing reads it until the end; dropping it would
    // remove the subscriber under test.
    const auto stuck = bus.Subscribe(kStuckQueue);  // never read
    for (int i = 1; i <= kBurst; ++i) bus.Publish(NoteEntry(BusKind::HostNote, std::to_string(i)));

    const auto entries = log.After(0);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kBurst));
    // ASSERT stops at the first mismatch, where EXPECT could print thousands of failures for one
    // lost entry.
    for (int i = 0; i < kBurst; ++i) ASSERT_EQ(entries[i].Value, std::to_string(i + 1));
    EXPECT_EQ(log.Missed(), 0u);
    EXPECT_EQ(stuck->TakeMissed(), kBurst - kStuckQueue);
    const auto left = stuck->Take();
    ASSERT_EQ(left.size(), kStuckQueue);
    // 10,000 - 64 = 9,936 entries were dropped, so the oldest one left is 9937.
    EXPECT_EQ(left.front().Value, std::to_string(kBurst - kStuckQueue + 1));
    EXPECT_EQ(left.back().Value, std::to_string(kBurst));
}

TEST(EventLogOnTheBus, ALogThatGoesFirstLeavesTheBusWorking) {
    EventBus bus;
    {
        EventLog log;
        log.Follow(bus);
        EXPECT_EQ(bus.SubscriberCount(), 1u);
    }
    EXPECT_EQ(bus.SubscriberCount(), 0u);
    // Returns 1 because nothing was published while the log was alive. The publish also checks
    // that the bus no longer delivers to the destroyed log.
    EXPECT_EQ(bus.Publish(NoteEntry(BusKind::HostNote, "after the log")), 1u);
}

}  // namespace
}  // namespace zent::hosting
