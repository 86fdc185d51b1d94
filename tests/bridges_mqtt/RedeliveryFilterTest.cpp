// A QoS 1 message delivered again is carried out once.
#include <gtest/gtest.h>

#include "zent/mqtt/RedeliveryFilter.h"

namespace zent::mqtt {
namespace {

TEST(RedeliveryFilter, TheSameMessageAgainIsARedelivery) {
    RedeliveryFilter filter;
    EXPECT_TRUE(filter.FirstDelivery(7, "zent/a/send", "NEC&VolUp"));
    EXPECT_FALSE(filter.FirstDelivery(7, "zent/a/send", "NEC&VolUp"));
    // The same words in a new packet are a new request.
    EXPECT_TRUE(filter.FirstDelivery(8, "zent/a/send", "NEC&VolUp"));
    // The same packet ID with other words: the broker numbers around, a new message.
    EXPECT_TRUE(filter.FirstDelivery(7, "zent/a/send", "NEC&Power"));
    EXPECT_TRUE(filter.FirstDelivery(7, "zent/a/fire", "NEC&VolUp"));
}

TEST(RedeliveryFilter, QosZeroIsNeverARedelivery) {
    RedeliveryFilter filter;
    EXPECT_TRUE(filter.FirstDelivery(0, "t", "p"));
    EXPECT_TRUE(filter.FirstDelivery(0, "t", "p"));
}

TEST(RedeliveryFilter, ANewSessionForgets) {
    RedeliveryFilter filter;
    EXPECT_TRUE(filter.FirstDelivery(1, "t", "p"));
    filter.NewSession();
    EXPECT_TRUE(filter.FirstDelivery(1, "t", "p"));
}

TEST(RedeliveryFilter, RemembersOnlyTheNewest) {
    RedeliveryFilter filter;
    for (int id = 1; id <= static_cast<int>(kRedeliveryMemory) + 1; ++id)
        EXPECT_TRUE(filter.FirstDelivery(id, "t", "p"));
    EXPECT_TRUE(filter.FirstDelivery(1, "t", "p"));  // forgotten
    EXPECT_FALSE(filter.FirstDelivery(kRedeliveryMemory + 1, "t", "p"));
}

}  // namespace
}  // namespace zent::mqtt
