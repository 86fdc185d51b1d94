// The time stamp of an error report, "dd-mmm-yyyy hh:mm:ss" in local time, for example
// "22-Dec-2026 15:04:05". The clock is a parameter so that tests can fix the time.
#pragma once

#include <functional>
#include <string>

namespace zent::host {

struct DateTime {
    int Year = 2000;
    int Month = 1;  // 1..12
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

using Clock = std::function<DateTime()>;

// The current local date and time.
DateTime LocalNow();

// "dd-mmm-yyyy hh:mm:ss" with the English month abbreviation.
std::string FormatErrorTime(const DateTime& time);

}  // namespace zent::host
