/*
 * Decides where a capture of a burst of marks begins and ends, a burst being marks separated by
 * less than kMonitorQuietMicros. The caller finds the start first and passes it to the end search.
 * Either function returns nothing while marks beyond knownUntil could still change the result; the
 * caller then asks again with a later knownUntil.
 */
#include "zent/driver/MonitorWindow.h"

#include <algorithm>

namespace zent::driver {

namespace {
bool QuietBetween(std::int64_t from, std::int64_t until) { return until - from >= kMonitorQuietMicros; }
}  // namespace

// The marks must be in ascending order of Start for the binary search to work. The result never
// lies before notBefore, so captures do not overlap.
std::optional<std::int64_t> MonitorCaptureStart(const std::vector<CarrierSpan>& marks,
                                                std::int64_t now, std::int64_t notBefore,
                                                std::int64_t knownUntil) {
    // The last mark begun by now, if it belongs to a burst still under way; else the next one.
    const auto after = std::upper_bound(marks.begin(), marks.end(), now,
                                        [](std::int64_t t, const CarrierSpan& m) { return t < m.Start; });
    auto first = after;
    if (after != marks.begin()) {
        const auto last = std::prev(after);
        const bool over = last->End <= notBefore || (last->End <= now && QuietBetween(last->End, now));
        if (!over) first = last;
    }
    if (first == after) {
        // The next mark is less than a quiet length away, so the capture reaches back before now
        // to give it a full quiet lead.
        if (first != marks.end() && !QuietBetween(now, first->Start)) {
            return std::max(notBefore, first->Start - kMonitorQuietMicros);
        }
        // With no mark ahead, silence counts only once a full quiet length after now is known.
        if (knownUntil - now < kMonitorQuietMicros && first == marks.end()) return std::nullopt;
        return now;
    }
    // Walks back to the burst's first mark, stopping at a long enough gap or at marks that ended
    // by notBefore.
    while (first != marks.begin()) {
        const auto earlier = std::prev(first);
        if (earlier->End <= notBefore || QuietBetween(earlier->End, first->Start)) break;
        first = earlier;
    }
    return std::max(notBefore, std::min(now, first->Start - kMonitorQuietMicros));
}

std::optional<std::int64_t> MonitorCaptureEnd(const std::vector<CarrierSpan>& marks,
                                              std::int64_t start, std::int64_t limit,
                                              std::int64_t knownUntil) {
    bool seen = false;
    std::int64_t quietFrom = start;
    for (const CarrierSpan& m : marks) {
        if (m.End <= start) continue;
        // Silence before the first mark does not end the capture; only a quiet gap after one does.
        if (m.Start >= limit || (seen && QuietBetween(quietFrom, m.Start))) break;
        if (m.End > limit) {
            // Under way when the buffer fills: left out, unless it fills the whole buffer.
            if (m.End == kOpenMarkEnd && knownUntil < limit) return std::nullopt;
            // A mark cut by the limit ends the capture at its own start, so no partial mark is
            // sampled.
            return m.Start > start ? m.Start : limit;
        }
        seen = true;
        quietFrom = m.End;
    }
    // With no mark seen, quietFrom is still the start, so the capture lasts one quiet length or up
    // to the limit.
    const std::int64_t end = std::min(limit, quietFrom + kMonitorQuietMicros);
    if (end > knownUntil) return std::nullopt;
    return end;
}

}  // namespace zent::driver
