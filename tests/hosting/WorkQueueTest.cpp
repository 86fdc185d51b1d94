// The outlets' work queue: items in order, refused past the caller's bound and once closed,
// a waiting worker released by the close, and waiting items dropped on request.
#include <gtest/gtest.h>

#include <thread>

#include "zent/hosting/runtime/WorkQueue.h"

namespace zent::hosting {
namespace {

TEST(WorkQueue, GivesItemsInOrderAndRefusesPastItsBound) {
    WorkQueue<int> queue;
    EXPECT_TRUE(queue.Push(1, 2));
    EXPECT_TRUE(queue.Push(2, 2));
    EXPECT_FALSE(queue.Push(3, 2)) << "two already wait";
    EXPECT_TRUE(queue.Push(3, 3));
    EXPECT_EQ(queue.Wait(), 1);
    EXPECT_EQ(queue.Wait(), 2);
    EXPECT_EQ(queue.Wait(), 3);
}

TEST(WorkQueue, DropsTheItemsItIsToldTo) {
    WorkQueue<int> queue;
    for (int i = 1; i <= 5; ++i) queue.Push(i, 10);
    queue.EraseIf([](int item) { return item % 2 == 0; });
    EXPECT_EQ(queue.Wait(), 1);
    EXPECT_EQ(queue.Wait(), 3);
    EXPECT_EQ(queue.Wait(), 5);
}

TEST(WorkQueue, CloseReleasesAWaitingWorkerAndDropsWhatWaits) {
    WorkQueue<int> queue;
    std::optional<int> got = 0;
    std::thread worker([&] { got = queue.Wait(); });
    EXPECT_TRUE(queue.Close());
    worker.join();
    EXPECT_FALSE(got.has_value());
    EXPECT_FALSE(queue.Close()) << "closed already";
    EXPECT_FALSE(queue.Push(1, 10));
    EXPECT_TRUE(queue.Closed());

    WorkQueue<int> full;
    full.Push(7, 10);
    full.Close();
    EXPECT_FALSE(full.Wait().has_value()) << "what waited is dropped";
    full.Reopen();
    EXPECT_TRUE(full.Push(8, 10));
    EXPECT_EQ(full.Wait(), 8);
}

}  // namespace
}  // namespace zent::hosting
