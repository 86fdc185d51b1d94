/*
 * Checks the text a Variant gives for each kind of value tried here, an empty one giving no text,
 * and that a new HalvaneError starts without leftover values.
 */
#include <gtest/gtest.h>

#include "zent/host/HalvaneTypes.h"

using zent::host::Variant;
using zent::host::VariantText;

TEST(VariantText, ShowsEachKindAsTheHostWould) {
    EXPECT_EQ(VariantText(Variant{}), "");
    EXPECT_EQ(VariantText(Variant{true}), "True");
    EXPECT_EQ(VariantText(Variant{false}), "False");
    EXPECT_EQ(VariantText(Variant{std::int32_t{-42}}), "-42");
    EXPECT_EQ(VariantText(Variant{std::string("SONY&Power")}), "SONY&Power");
}

TEST(HalvaneError, StartsBlank) {
    zent::host::HalvaneError err;
    EXPECT_TRUE(err.Detail.empty());
    EXPECT_TRUE(err.Procedure.empty());
    EXPECT_EQ(err.Number, 0);
}
