// The receiver's line rebuilt from the mode2 words a LIRC device reports: each word is a pulse
// or space duration (or a timeout, an overflow, a carrier measurement) that the kernel hands
// over once it has ended. Durations follow on from each other; a run of words is anchored in
// time by the instant it was read, which is when its last duration ended. After a timeout,
// an overflow or an idle space of unknown length the next words are anchored afresh.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "zent/linux/common/EdgeSampling.h"

namespace zent::linux_driver {

class Mode2Timeline {
public:
    // Words read together at arrivalMicros (monotonic microseconds).
    void Add(const std::vector<std::uint32_t>& words, std::int64_t arrivalMicros);

    // Start of the first pulse that ends after `from`, clamped to `from`.
    std::optional<std::int64_t> FirstPulseFrom(std::int64_t from) const;
    // The instant up to which the line is known (the end of the latest duration).
    std::optional<std::int64_t> KnownUntil() const;
    // The line in [from, until): carrier where a pulse was reported, none elsewhere.
    EdgeTrace Between(std::int64_t from, std::int64_t until) const;

private:
    struct Pulse {
        std::int64_t Start = 0;
        std::int64_t End = 0;
    };
    std::vector<Pulse> m_pulses;  // in time order, disjoint
    std::optional<std::int64_t> m_cursor;  // end of the latest duration while anchored
    std::optional<std::int64_t> m_knownUntil;
};

}  // namespace zent::linux_driver
