// The event bus: order, resuming after a cursor without loss or doubles, bounded queues that
// count what a slow subscriber missed, and a stuck subscriber that never slows the publisher.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "zent/hosting/bus/EventBus.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;

// Publishes short notes and reads them back by two routes: the queue that belongs to one
// subscription, emptied by Take or Next, and the bus's shared history, read by After and replayed
// by SubscribeAfter. The two have separate bounds: the constructor's number limits the history,
// the number given to Subscribe limits that one queue. Entries pushed out of a queue, or gone from
// the history before a resume, are counted in TakeMissed. A subscription lasts only while its
// returned pointer is held, so the tests keep it in a local. The fixed clock makes the stamped
// time text predictable.
host::DateTime FixedTime() { return {2026, 12, 25, 9, 5, 7}; }

// Sequence and Time stay unset here, because Publish stamps them.
BusEntry Note(const std::string& text) {
    BusEntry entry;
    entry.Kind = BusKind::HostNote;
    entry.Value = text;
    return entry;
}

std::vector<std::string> Values(const std::vector<BusEntry>& entries) {
    std::vector<std::string> values;
    for (const BusEntry& entry : entries) values.push_back(entry.Value);
    return values;
}

TEST(EventBus, StampsEntriesInOrderAndHandsEachSubscriberACopy) {
    EventBus bus(100, FixedTime);
    auto first = bus.Subscribe(10);
    auto second = bus.Subscribe(10);
    EXPECT_EQ(bus.Publish(Note("a")), 1u);
    EXPECT_EQ(bus.Publish(Note("b")), 2u);
    const auto taken = first->Take();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].Sequence, 1u);
    EXPECT_EQ(taken[1].Sequence, 2u);
    EXPECT_EQ(taken[0].Time, "25-Dec-2026 09:05:07");
    // Less-or-equal, since two publishes in quick succession may read the same clock value.
    EXPECT_LE(taken[0].Monotonic, taken[1].Monotonic);
    EXPECT_EQ(Values(second->Take()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(first->Take().empty());
}

TEST(EventBus, ASubscriberSeesOnlyWhatCameAfterItSubscribed) {
    EventBus bus(100, FixedTime);
    bus.Publish(Note("before"));
    auto late = bus.Subscribe(10);
    bus.Publish(Note("after"));
    EXPECT_EQ(Values(late->Take()), (std::vector<std::string>{"after"}));
}

TEST(EventBus, ResumingAfterACursorGivesTheRestOnceThenWhatFollows) {
    EventBus bus(100, FixedTime);
    for (const char* text : {"1", "2", "3", "4"}) bus.Publish(Note(text));
    // Entries 3 and 4 come out of the history and 5 arrives live; a gap or an overlap at the join
    // would show as a lost or doubled value.
    auto resumed = bus.SubscribeAfter(2, 10);
    bus.Publish(Note("5"));
    EXPECT_EQ(Values(resumed->Take()), (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(resumed->TakeMissed(), 0u);
}

TEST(EventBus, ResumingBeforeTheHistoryCountsTheLostEntriesAsMissed) {
    EventBus bus(3, FixedTime);
    for (int i = 1; i <= 10; ++i) bus.Publish(Note(std::to_string(i)));
    EXPECT_EQ(Values(bus.After(0)), (std::vector<std::string>{"8", "9", "10"}));
    // The history holds 8 to 10, so a client that last saw 4 has lost 8 - 4 - 1 = 3 entries.
    auto resumed = bus.SubscribeAfter(4, 10);
    EXPECT_EQ(resumed->TakeMissed(), 3u);  // 5, 6 and 7 are gone
    EXPECT_EQ(Values(resumed->Take()), (std::vector<std::string>{"8", "9", "10"}));
}

TEST(EventBus, ANewHistorySizeTakesEffectAtOnceAndResumingCountsWhatWentAsMissed) {
    EventBus bus(10, FixedTime);
    for (const char* value : {"a", "b", "c", "d"}) bus.Publish(Note(value));
    bus.SetHistoryCapacity(2);
    EXPECT_EQ(Values(bus.After(0)), (std::vector<std::string>{"c", "d"}));
    auto resumed = bus.SubscribeAfter(0, 10);
    EXPECT_EQ(resumed->TakeMissed(), 2u);
    EXPECT_EQ(Values(resumed->Take()), (std::vector<std::string>{"c", "d"}));
    // Growing does not bring a or b back: c, d and e fill the three places, then f pushes c out.
    bus.SetHistoryCapacity(3);
    for (const char* value : {"e", "f"}) bus.Publish(Note(value));
    EXPECT_EQ(Values(bus.After(0)), (std::vector<std::string>{"d", "e", "f"}));
}

TEST(EventBus, AFullQueueDropsItsOldestAndCountsThem) {
    EventBus bus(100, FixedTime);
    auto slow = bus.Subscribe(2);
    for (int i = 1; i <= 5; ++i) bus.Publish(Note(std::to_string(i)));
    // Reading the count resets it but leaves the queue alone: 5 published into 2 places makes 3
    // missed, then 0, with 4 and 5 still to take.
    EXPECT_EQ(slow->TakeMissed(), 3u);
    EXPECT_EQ(slow->TakeMissed(), 0u);
    EXPECT_EQ(Values(slow->Take()), (std::vector<std::string>{"4", "5"}));
}

TEST(EventBus, NextWaitsForAnEntryFromAnotherThread) {
    EventBus bus(100, FixedTime);
    auto subscription = bus.Subscribe(10);
    std::thread publisher([&] {
        std::this_thread::sleep_for(20ms);
        bus.Publish(Note("late"));
    });
    const auto entry = subscription->Next(5s);
    // Joined before the first ASSERT, which returns from the test on failure; destroying a thread
    // that is still joinable would terminate the whole program.
    publisher.join();
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->Value, "late");
    EXPECT_FALSE(subscription->Next(1ms).has_value());
}

TEST(EventBus, WakeIsCalledForEachQueuedEntryAndOnClose) {
    EventBus bus(100, FixedTime);
    // A plain int is enough because the callback runs on the publishing thread before Publish or
    // Close returns. It is declared before the subscription so that it outlives the callback that
    // refers to it.
    int wakes = 0;
    auto subscription = bus.Subscribe(10, [&] { ++wakes; });
    bus.Publish(Note("a"));
    bus.Publish(Note("b"));
    EXPECT_EQ(wakes, 2);
    bus.Close();
    EXPECT_EQ(wakes, 3);
    EXPECT_TRUE(subscription->Closed());
    bus.Publish(Note("after close"));
    EXPECT_EQ(bus.LastSequence(), 3u);
    // What was queued before the close is still read; then nothing more comes, without waiting.
    EXPECT_EQ(Values(subscription->Take()), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(subscription->Next(5s).has_value());
}

TEST(EventBus, ADroppedSubscriptionLeavesTheBus) {
    EventBus bus(100, FixedTime);
    // The bus keeps no ownership of its subscribers: the inner pointer's end of scope alone takes
    // the count from 2 to 1.
    auto kept = bus.Subscribe(10);
    {
        auto dropped = bus.Subscribe(10);
        EXPECT_EQ(bus.SubscriberCount(), 2u);
    }
    EXPECT_EQ(bus.SubscriberCount(), 1u);
    bus.Publish(Note("a"));
    EXPECT_EQ(kept->Take().size(), 1u);
}

TEST(EventBus, AStuckSubscriberNeitherBlocksNorGrows) {
    EventBus bus(50, FixedTime);
    auto stuck = bus.Subscribe(16);
    auto reader = bus.Subscribe(20'000);
    for (int i = 0; i < 10'000; ++i) bus.Publish(Note("x"));
    // The queue keeps its last 16 entries, so 9,984 count as missed, while the reader with room
    // for 20,000 gets them all.
    EXPECT_EQ(stuck->TakeMissed(), 10'000u - 16u);
    EXPECT_EQ(stuck->Take().size(), 16u);
    EXPECT_EQ(reader->Take().size(), 10'000u);
    EXPECT_EQ(bus.After(0).size(), 50u);
}

TEST(EventBus, PublishersOnManyThreadsLoseNothing) {
    EventBus bus(100'000, FixedTime);
    auto subscription = bus.Subscribe(100'000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1'000; ++i) bus.Publish(Note("x"));
        });
    for (auto& thread : threads) thread.join();
    const auto taken = subscription->Take();
    ASSERT_EQ(taken.size(), 4'000u);
    // Every text is the same, so the numbers carry the proof: 1 to 4,000 in queue order means that
    // no publisher took a number and was then overtaken before its entry was queued.
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i].Sequence, i + 1);
}

}  // namespace
}  // namespace zent::hosting
