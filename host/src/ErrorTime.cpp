/*
 * Turns the system clock into a DateTime and a DateTime into report text, so that a fixed time
 * formats just like the current one.
 */
#include "zent/host/ErrorTime.h"

#include <cstdio>
#include <ctime>

namespace zent::host {

DateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string FormatErrorTime(const DateTime& time) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* month = (time.Month >= 1 && time.Month <= 12) ? kMonths[time.Month - 1] : "???";
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d:%02d", time.Day, month, time.Year,
                  time.Hour, time.Minute, time.Second);
    return text;
}

}  // namespace zent::host
