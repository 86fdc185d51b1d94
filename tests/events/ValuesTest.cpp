// Column conversions into the event record's types, and the keyed list's order and keys.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "zent/events/DataError.h"
#include "zent/events/KeyedEventList.h"
#include "zent/events/SqlValue.h"

namespace zent::events {
namespace {

// Returns 0 when the action succeeds, so an expected failure that does not happen shows up as a
// wrong number. Exceptions other than DataError pass through and fail the test.
std::int32_t FailureNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const DataError& error) {
        return error.Number;
    }
    return 0;
}

TEST(SqlValueTest, ConvertsToText) {
    const std::pair<SqlValue, std::string> cases[] = {
        {SqlValue("NEC&Power"), "NEC&Power"}, {SqlValue(""), ""},
        {SqlValue(42), "42"},                 {SqlValue(std::int64_t{-7}), "-7"},
        {SqlValue(2.5), "2.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.ToText(), text);
}

// Any number other than zero is true, which covers both 1 and -1. Text may be the words in any
// letter case with spaces around them, or a number, which is then judged by its value.
TEST(SqlValueTest, ConvertsToBoolean) {
    const std::pair<SqlValue, bool> cases[] = {
        {SqlValue(1), true},       {SqlValue(-1), true},      {SqlValue(0), false},
        {SqlValue(0.0), false},    {SqlValue("True"), true},  {SqlValue("false"), false},
        {SqlValue(" TRUE "), true}, {SqlValue("-1"), true},   {SqlValue("0"), false},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(value.ToBoolean(), expected) << value.ToText();
}

// A half goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2. The cases
// also take in both ends of the 16-bit range and text with spaces around the number.
TEST(SqlValueTest, ConvertsToInt16RoundingHalfToEven) {
    const std::pair<SqlValue, int> cases[] = {
        {SqlValue(3), 3},          {SqlValue(-32768), -32768}, {SqlValue(32767), 32767},
        {SqlValue(2.5), 2},        {SqlValue(3.5), 4},         {SqlValue(-2.5), -2},
        {SqlValue("8"), 8},        {SqlValue(" 12 "), 12},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(value.ToInt16(), expected) << value.ToText();
}

// Null has an error of its own for every target type. Text that is no number, the empty text
// included, is a type mismatch, while a number outside -32768 to 32767 is an overflow, even when
// it is infinite.
TEST(SqlValueTest, ConversionFailuresCarryTheirNumbers) {
    using error_number::kInvalidUseOfNull;
    using error_number::kOverflow;
    using error_number::kTypeMismatch;
    // The conversions are wrapped in lambdas so that they run, and throw, inside FailureNumber and
    // not while the table is being built.
    const struct {
        const char* what;
        std::function<void()> action;
        std::int32_t number;
    } cases[] = {
        {"null text", [] { (void)SqlValue().ToText(); }, kInvalidUseOfNull},
        {"null Boolean", [] { (void)SqlValue().ToBoolean(); }, kInvalidUseOfNull},
        {"null zone", [] { (void)SqlValue().ToInt16(); }, kInvalidUseOfNull},
        {"word as Boolean", [] { (void)SqlValue("yes please").ToBoolean(); }, kTypeMismatch},
        {"word as zone", [] { (void)SqlValue("three").ToInt16(); }, kTypeMismatch},
        {"empty text as zone", [] { (void)SqlValue("").ToInt16(); }, kTypeMismatch},
        {"zone 32768", [] { (void)SqlValue(32768).ToInt16(); }, kOverflow},
        {"zone -32769", [] { (void)SqlValue(-32769).ToInt16(); }, kOverflow},
        {"zone 1e10", [] { (void)SqlValue(1e10).ToInt16(); }, kOverflow},
        {"zone infinity",
         [] { (void)SqlValue(std::numeric_limits<double>::infinity()).ToInt16(); }, kOverflow},
    };
    for (const auto& c : cases) EXPECT_EQ(FailureNumber(c.action), c.number) << c.what;
}

EventRecord Named(const std::string& id) {
    auto record = std::make_shared<clsZentEvent>();
    record->EventID = id;
    return record;
}

// The IDs are joined without a separator, which stays readable only while they are single letters.
std::string Order(const KeyedEventList& list) {
    std::string ids;
    for (const auto& entry : list.Entries()) ids += entry.record->EventID;
    return ids;
}

// Taking "b" out of "abcd" leaves "acd", and adding it again puts it at the end as "acdb".
// Positions run from 1 to the count, so with four records both 0 and 5 give a null pointer.
TEST(KeyedEventListTest, KeepsInsertionOrderAcrossRemovals) {
    KeyedEventList list;
    for (const char* id : {"a", "b", "c", "d"}) list.Add(std::string("EM-") + id, Named(id));
    list.Remove("EM-b");
    list.Add("EM-b", Named("b"));
    EXPECT_EQ(Order(list), "acdb");
    // Keys still find their records after the positions moved.
    for (const char* id : {"a", "b", "c", "d"}) EXPECT_EQ(list.Find(std::string("EM-") + id)->EventID, id);
    EXPECT_EQ(list.At(1)->EventID, "a");
    EXPECT_EQ(list.At(4)->EventID, "b");
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.At(5), nullptr);
}

// Add and Remove throw on a bad key, whereas Find answers with a null pointer. The final count of
// 1 shows that the failed calls left the list as it was.
TEST(KeyedEventListTest, DuplicateAndMissingKeysFail) {
    KeyedEventList list;
    list.Add("EM-a", Named("a"));
    EXPECT_EQ(FailureNumber([&] { list.Add("EM-a", Named("a")); }), error_number::kDuplicateKey);
    EXPECT_EQ(FailureNumber([&] { list.Remove("EM-x"); }), error_number::kInvalidArgument);
    EXPECT_EQ(list.Find("EM-A"), nullptr);  // keys are compared exactly
    EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
}  // namespace zent::events
