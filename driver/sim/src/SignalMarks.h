// Turning mark/space durations into marks in the air: a single signal or a held key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "InfraredAir.h"

namespace zent::sim {

// Empty when the durations can be put into the air, else why not.
std::string CheckDurations(const std::vector<std::int32_t>& durations);
// Microseconds from the first mark's start to the last mark's end.
std::int64_t MarkedSpan(const std::vector<std::int32_t>& durations);
// Even positions are marks, odd positions spaces; the first mark starts at `start`.
std::vector<Mark> MarksFromDurations(const std::vector<std::int32_t>& durations,
                                     std::int64_t start);

struct HeldKey {
    std::vector<std::int32_t> Frame;
    std::int64_t IntervalMicros = 0;
    std::int64_t FrameCount = 0;
};
std::string CheckHeldKey(const HeldKey& key);
std::vector<Mark> MarksOfHeldKey(const HeldKey& key, std::int64_t start);

}  // namespace zent::sim
