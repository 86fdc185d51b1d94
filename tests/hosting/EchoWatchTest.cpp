// This host's own sends heard back: the same command, no earlier than the send began and no
// later than its own time again plus one capture after it ended.
#include <gtest/gtest.h>

#include <chrono>

#include "zent/hosting/bus/EchoWatch.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;
using TimePoint = EchoWatch::TimePoint;

host::ReceivedCommand Heard(TimePoint at, bool known, const char* protocol, const char* command,
                            const char* code) {
    host::ReceivedCommand heard;
    heard.Known = known;
    heard.Protocol = protocol;
    heard.Command = command;
    heard.Code = code;
    heard.Time = at;
    return heard;
}

TEST(EchoWatch, AMatchingCommandWithinTheSendsWindowIsItsEcho) {
    const TimePoint start{};
    const TimePoint end = start + 200ms;  // the send took 200 ms
    const TimePoint last = end + 200ms + kEchoCaptureTime;
    struct Case {
        host::ReceivedCommand Heard;
        bool Echo;
    };
    const Case cases[] = {
        {Heard(end + 100ms, true, "SONY", "Power", "G1"), true},
        {Heard(end + 100ms, true, "sony", "POWER", "G1"), true},  // names, letter case ignored
        {Heard(last, true, "SONY", "Power", "G1"), true},
        {Heard(last + 1ms, true, "SONY", "Power", "G1"), false},
        {Heard(start - 1ms, true, "SONY", "Power", "G1"), false},
        {Heard(end + 100ms, true, "SONY", "Mute", "G2"), false},
        {Heard(end + 100ms, false, "", "", "G101"), true},  // unknown: by its code
        {Heard(end + 100ms, false, "", "", "G100"), false},
    };
    for (const Case& c : cases) {
        EchoWatch watch;
        watch.Sent("SONY", "Power", "G101", start, end);
        EXPECT_EQ(watch.IsEcho(c.Heard), c.Echo)
            << c.Heard.Protocol << "&" << c.Heard.Command << " " << c.Heard.Code << " at "
            << (c.Heard.Time - start) / 1ms << " ms";
    }
}

TEST(EchoWatch, ASendLongPastIsForgotten) {
    EchoWatch watch;
    const TimePoint start{};
    watch.Sent("NEC", "VolUp", "G1", start, start + 100ms);
    EXPECT_FALSE(watch.IsEcho(Heard(start + 10s, true, "NEC", "VolUp", "G1")));
    // Once forgotten, not found again even for a time inside its old window.
    EXPECT_FALSE(watch.IsEcho(Heard(start + 150ms, true, "NEC", "VolUp", "G1")));
}

}  // namespace
}  // namespace zent::hosting
