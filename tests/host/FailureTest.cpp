// Error reports: the time stamp, and a HalvaneError filled from whatever a member caught.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "zent/host/Failure.h"

namespace zent::host {
namespace {

// Day, hour, minute and second are padded to two digits, the month is a short English name, and
// midnight is written as 00.
TEST(ErrorTimeTest, FormatsDayMonthYearAndTime) {
    EXPECT_EQ(FormatErrorTime({2026, 12, 22, 15, 4, 5}), "22-Dec-2026 15:04:05");
    EXPECT_EQ(FormatErrorTime({2027, 1, 3, 0, 0, 9}), "03-Jan-2027 00:00:09");
    EXPECT_EQ(FormatErrorTime({1999, 6, 30, 23, 59, 59}), "30-Jun-1999 23:59:59");
}

// The year has only a lower bound because the value comes from the machine's clock.
TEST(ErrorTimeTest, LocalNowIsAPlausibleDate) {
    const DateTime now = LocalNow();
    EXPECT_GE(now.Year, 2024);
    EXPECT_GE(now.Month, 1);
    EXPECT_LE(now.Month, 12);
}

// Adds nothing to Failure; it shows that the number is also found through a derived type.
class DerivedFailure : public Failure {
public:
    using Failure::Failure;
};

// Exception pointers let one table hold unrelated types. Rethrowing restores each object's real
// type behind the std::exception reference, so ErrorNumberOf must tell them apart itself: a
// Failure keeps its own number, bad_alloc maps to kOutOfMemory, and the runtime_error falls to
// kInvalidArgument.
TEST(ErrorFromFailureTest, TakesTheNumberOfEachKindOfFailure) {
    const struct {
        const char* what;
        std::exception_ptr failure;
        std::int32_t number;
    } cases[] = {
        {"own failure", std::make_exception_ptr(Failure(53, "File not found")), 53},
        {"derived failure", std::make_exception_ptr(DerivedFailure(3021, "no row")), 3021},
        {"memory", std::make_exception_ptr(std::bad_alloc()), error_number::kOutOfMemory},
        {"other", std::make_exception_ptr(std::runtime_error("odd")), error_number::kInvalidArgument},
    };
    for (const auto& c : cases) {
        try {
            std::rethrow_exception(c.failure);
        } catch (const std::exception& e) {
            EXPECT_EQ(ErrorNumberOf(e), c.number) << c.what;
        }
    }
}

TEST(ErrorFromFailureTest, FillsAllSixFields) {
    // The time is passed in, which makes the stamp predictable, and the last argument ends up in
    // Detail.
    const HalvaneError error = ErrorFromFailure(Failure(457, "Key already listed"),
                                                "OutputAddEvent", "OutputZent.Zent",
                                                {2026, 12, 22, 15, 4, 5}, "EM-7");
    EXPECT_EQ(error.Detail, "EM-7");
    EXPECT_EQ(error.ErrorTime, "22-Dec-2026 15:04:05");
    EXPECT_EQ(error.Procedure, "OutputAddEvent");
    EXPECT_EQ(error.ModuleName, "OutputZent.Zent");
    EXPECT_EQ(error.Number, 457);
    EXPECT_EQ(error.Description, "Key already listed");
}

}  // namespace
}  // namespace zent::host
