// The drivers' shared rule for where a monitor capture begins and ends.
#include <gtest/gtest.h>

#include <limits>

#include "zent/driver/MonitorWindow.h"

namespace zent::driver {
namespace {

// The tables below hold only while a 5 ms gap after the burst (110'000 to 115'000) still belongs
// to it and an 8 ms gap (110'000 to 118'000) ends it, so the constant cannot move freely.
constexpr std::int64_t kQuiet = kMonitorQuietMicros;
constexpr std::int64_t kAll = std::int64_t{1} << 60;  // the whole line is known
// The smallest value there is: as notBefore it holds no start back.
constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min();

// Two bursts: marks at 100..110 ms with 1 ms spaces, then one at 200 ms.
const std::vector<CarrierSpan> kLine = {
    {100'000, 101'000}, {102'000, 103'000}, {104'000, 110'000}, {200'000, 201'000}};

// The 1 ms spaces are shorter than the quiet, so the first three marks form one burst and a now
// inside it gives a start one quiet ahead of 100'000. A notBefore of 95'000 is later than that and
// replaces it; one of 110'000 lies past now as well, and the capture begins at now, 104'500.
TEST(MonitorCaptureStart, TheQuietBeforeTheBurstUnderWay) {
    struct Case {
        const char* name;
        std::int64_t now, notBefore, knownUntil;
        // Without a value the caller has to wait: at 250'000, with the line known to 251'000, a
        // mark may still come within the quiet.
        std::optional<std::int64_t> start;
    };
    const Case cases[] = {
        {"inside its first mark", 100'500, kNone, kAll, 100'000 - kQuiet},
        {"inside a later mark", 104'500, kNone, kAll, 100'000 - kQuiet},
        {"in a space inside it", 103'500, kNone, kAll, 100'000 - kQuiet},
        {"just after it, less than the quiet", 115'000, kNone, kAll, 100'000 - kQuiet},
        {"the quiet over: nothing under way", 118'000, kNone, kAll, 118'000},
        {"before a mark that comes within the quiet", 96'000, kNone, kAll, 100'000 - kQuiet},
        {"before a mark that comes later", 90'000, kNone, kAll, 90'000},
        {"never before the last capture's end", 104'500, 95'000, kAll, 95'000},
        {"a burst the last capture took", 104'500, 110'000, kAll, 104'500},
        {"nothing known yet, the quiet not over", 250'000, kNone, 251'000, std::nullopt},
        {"nothing came within the quiet", 250'000, kNone, 258'000, 250'000},
    };
    for (const Case& c : cases) EXPECT_EQ(MonitorCaptureStart(kLine, c.now, c.notBefore, c.knownUntil), c.start) << c.name;
}

// A limit inside a mark moves back to where that mark began: 105'000 falls in 104'000..110'000 and
// gives 104'000. A mark that begins with the capture cannot be left out this way, since nothing
// would remain, so it is cut at the limit, 10'000.
TEST(MonitorCaptureEnd, TheQuietAfterTheBurstNeverInsideAMark) {
    struct Case {
        const char* name;
        std::vector<CarrierSpan> marks;
        std::int64_t start, limit, knownUntil;
        std::optional<std::int64_t> end;
    };
    const Case cases[] = {
        {"the quiet after its last mark", kLine, 92'000, 400'000, kAll, 110'000 + kQuiet},
        {"the buffer full in a space", kLine, 92'000, 103'500, kAll, 103'500},
        {"the buffer full in a mark: before it", kLine, 92'000, 105'000, kAll, 104'000},
        {"a mark longer than the buffer", {{0, 50'000}}, 0, 10'000, kAll, 10'000},
        {"a mark still under way", {{100'000, kOpenMarkEnd}}, 92'000, 400'000, 150'000, std::nullopt},
        {"under way when the buffer fills", {{100'000, kOpenMarkEnd}}, 92'000, 120'000, 130'000, 100'000},
        {"the quiet after it not yet over", kLine, 92'000, 400'000, 115'000, std::nullopt},
        {"a quiet line", {}, 50'000, 400'000, kAll, 50'000 + kQuiet},
    };
    for (const Case& c : cases) EXPECT_EQ(MonitorCaptureEnd(c.marks, c.start, c.limit, c.knownUntil), c.end) << c.name;
}

}  // namespace
}  // namespace zent::driver
