// An outlet that drops its subscription on its own thread while the host publishes: the
// publisher must neither deadlock nor lose an entry for the subscribers that stay.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "zent/hosting/bus/BusEntries.h"
#include "zent/hosting/bus/EventBus.h"

namespace zent::hosting {
namespace {

TEST(EventBusDrop, SubscriptionsDroppedOnAnotherThreadDuringPublishesLeaveThePublisherRunning) {
    constexpr int kPublishes = 20'000;
    EventBus bus(16);
    auto kept = bus.Subscribe(kPublishes);
    std::atomic<bool> publishing{true};
    std::thread outlet([&] {
        // Subscriptions that come and go in crowds, each dropped by its last owner.
        std::vector<std::shared_ptr<BusSubscription>> crowd;
        while (publishing.load()) {
            for (int i = 0; i < 64; ++i) crowd.push_back(bus.Subscribe(4));
            crowd.clear();
        }
    });
    auto published = std::async(std::launch::async, [&] {
        for (int i = 0; i < kPublishes; ++i) bus.Publish(NoteEntry(BusKind::HostNote, "x"));
    });
    // A publisher that locked itself up would never come back: fail loudly, not hang.
    if (published.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::fputs("the publisher is stuck: a dropped subscription deadlocked it\n", stderr);
        std::abort();
    }
    publishing = false;
    outlet.join();
    EXPECT_EQ(kept->Take().size(), static_cast<std::size_t>(kPublishes));
    EXPECT_EQ(kept->TakeMissed(), 0u);
    EXPECT_EQ(bus.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace zent::hosting
