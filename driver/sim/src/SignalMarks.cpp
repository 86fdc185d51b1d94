/*
 * Checks signals given as alternating mark and space durations and turns them into marks on the
 * clock. The checks return an empty text when the input is acceptable; the conversions test
 * nothing themselves, so the matching check has to come first. A held key is built by laying the
 * same frame down once per repeat.
 */
#include "SignalMarks.h"

#include <algorithm>

#include "zent/sim/SimKavrin.h"

namespace zent::sim {

namespace {
// Bounds the memory a single put may take.
constexpr std::size_t kMostMarks = 2'000'000;

// Rounds up because an odd count ends on a mark: 3 durations hold 2 marks.
std::size_t MarkCount(const std::vector<std::int32_t>& durations) {
    return (durations.size() + 1) / 2;
}
}  // namespace

std::string CheckDurations(const std::vector<std::int32_t>& durations) {
    if (durations.empty()) return "the signal has no mark";
    if (MarkCount(durations) > kMostMarks) return "the signal has too many marks";
    std::int64_t total = 0;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        if (durations[i] <= 0) {
            return "duration " + std::to_string(i + 1) + " is not positive";
        }
        total += durations[i];
    }
    if (total > kLongestSignalMicros) return "the signal is longer than 10 minutes";
    return {};
}

std::int64_t MarkedSpan(const std::vector<std::int32_t>& durations) {
    std::int64_t span = 0;
    // A trailing space is left out: 900, 450, 560, 40000 spans 1910, so a repeat may begin inside
    // the closing silence.
    const std::size_t marked = durations.size() % 2 == 0 && !durations.empty()
                                   ? durations.size() - 1
                                   : durations.size();
    for (std::size_t i = 0; i < marked; ++i) span += durations[i];
    return span;
}

std::vector<Mark> MarksFromDurations(const std::vector<std::int32_t>& durations,
                                     std::int64_t start) {
    std::vector<Mark> marks;
    marks.reserve(MarkCount(durations));
    std::int64_t t = start;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        if (i % 2 == 0) marks.push_back({t, t + durations[i]});
        t += durations[i];
    }
    return marks;
}

std::string CheckHeldKey(const HeldKey& key) {
    if (std::string error = CheckDurations(key.Frame); !error.empty()) return error;
    if (key.FrameCount < 1 || key.FrameCount > kMostHeldFrames) {
        return "the frame count must be 1 to " + std::to_string(kMostHeldFrames);
    }
    if (key.IntervalMicros < MarkedSpan(key.Frame)) {
        return "the repeat interval is shorter than the frame";
    }
    // The interval is bounded before the product is formed, and the frame count was bounded above,
    // so the multiplication stays within 64 bits. The length runs to the end of the last mark: 3
    // frames take 2 intervals plus one marked span.
    if (key.IntervalMicros > kLongestSignalMicros ||
        (key.FrameCount - 1) * key.IntervalMicros + MarkedSpan(key.Frame) >
            kLongestSignalMicros) {
        return "the held key lasts longer than 10 minutes";
    }
    if (MarkCount(key.Frame) * static_cast<std::size_t>(key.FrameCount) > kMostMarks) {
        return "the held key has too many marks";
    }
    return {};
}

std::vector<Mark> MarksOfHeldKey(const HeldKey& key, std::int64_t start) {
    std::vector<Mark> marks;
    marks.reserve(MarkCount(key.Frame) * static_cast<std::size_t>(key.FrameCount));
    for (std::int64_t n = 0; n < key.FrameCount; ++n) {
        // Each start is counted from the first frame, so the frame's own length does not shift
        // later repeats.
        const std::vector<Mark> frame = MarksFromDurations(key.Frame, start + n * key.IntervalMicros);
        marks.insert(marks.end(), frame.begin(), frame.end());
    }
    return marks;
}

}  // namespace zent::sim
