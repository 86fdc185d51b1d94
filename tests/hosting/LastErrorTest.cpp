// The last-error box's text: none, blank and a real error each read as what they are.
#include <gtest/gtest.h>

#include "zent/hosting/plugins/LastError.h"

namespace zent::hosting {
namespace {

TEST(LastError, SaysThereWasNoneInsteadOfShowingABlankError) {
    EXPECT_EQ(DescribeLastError(nullptr), "No error details: the plug-in is not initialised.");
    const host::HalvaneError blank;
    EXPECT_EQ(DescribeLastError(&blank), "No error has been reported since the plug-in started.");
    host::HalvaneError error;
    error.Number = 5;
    error.Description = "Invalid procedure call or argument";
    error.Procedure = "InputModifyEvent";
    error.ModuleName = "InputZent.Zent";
    error.ErrorTime = "25-Dec-2026 09:05:07";
    EXPECT_EQ(DescribeLastError(&error),
              "Number: 5\nDescription: Invalid procedure call or argument\nProcedure: InputModifyEvent\n"
              "Module: InputZent.Zent\nTime: 25-Dec-2026 09:05:07\nDetail: ");
}

}  // namespace
}  // namespace zent::hosting
