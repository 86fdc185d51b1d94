// Turning timed edges of the receiver line into the samples a capture returns, at the shared
// sample-period model: sample k of a capture that starts at t0 is the carrier at
// t0 + k x period, packed 8 a byte, the earliest in the top bit, 1 = carrier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zent/driver/MonitorWindow.h"

namespace zent::linux_driver {

// From this instant (monotonic microseconds) on, the carrier is as given.
struct LineEdge {
    std::int64_t Micros = 0;
    bool Carrier = false;
    bool operator==(const LineEdge&) const = default;
};

// The line over a stretch of time: its level before the first edge, then the edges in time
// order.
struct EdgeTrace {
    bool CarrierBefore = false;
    std::vector<LineEdge> Edges;
};

// Fills the first byteCount bytes of the buffer (at most its size).
void SampleEdges(const EdgeTrace& trace, double startMicros, double periodMicros,
                 std::size_t byteCount, std::string& buffer);

// The marks of a trace that starts at `from`; a mark still on at the trace's end is open
// (driver::kOpenMarkEnd).
std::vector<driver::CarrierSpan> MarksOf(const EdgeTrace& trace, std::int64_t from);

// The edges of a mark/space signal (mark first) whose first mark starts at startMicros.
EdgeTrace EdgesOfDurations(const std::vector<std::int32_t>& durations, std::int64_t startMicros);

}  // namespace zent::linux_driver
