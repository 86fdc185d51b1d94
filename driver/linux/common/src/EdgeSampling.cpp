#include "zent/linux/common/EdgeSampling.h"

#include <optional>

namespace zent::linux_driver {

void SampleEdges(const EdgeTrace& trace, double startMicros, double periodMicros,
                 std::size_t byteCount, std::string& buffer) {
    const std::vector<LineEdge>& edges = trace.Edges;
    std::size_t next = 0;
    bool carrier = trace.CarrierBefore;
    for (std::size_t byte = 0; byte < byteCount && byte < buffer.size(); ++byte) {
        unsigned value = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            const double instant = startMicros + static_cast<double>(byte * 8 + bit) * periodMicros;
            // The sweep only moves forward: every edge is passed once for the whole capture.
            while (next < edges.size() && static_cast<double>(edges[next].Micros) <= instant) {
                carrier = edges[next].Carrier;
                ++next;
            }
            if (carrier) value |= 0x80u >> bit;
        }
        buffer[byte] = static_cast<char>(value);
    }
}

std::vector<driver::CarrierSpan> MarksOf(const EdgeTrace& trace, std::int64_t from) {
    std::vector<driver::CarrierSpan> marks;
    // A flag and a value rather than an optional: GCC 12 at -O3 takes the optional's value
    // for one that may be read uninitialised.
    bool on = trace.CarrierBefore;
    std::int64_t onSince = from;
    for (const LineEdge& edge : trace.Edges) {
        if (edge.Carrier && !on) {
            on = true;
            onSince = edge.Micros;
        }
        if (!edge.Carrier && on) {
            if (edge.Micros > onSince) marks.push_back({onSince, edge.Micros});
            on = false;
        }
    }
    if (on) marks.push_back({onSince, driver::kOpenMarkEnd});
    return marks;
}

EdgeTrace EdgesOfDurations(const std::vector<std::int32_t>& durations, std::int64_t startMicros) {
    EdgeTrace trace;
    trace.Edges.reserve(durations.size() + 1);
    std::int64_t instant = startMicros;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        trace.Edges.push_back({instant, i % 2 == 0});
        instant += durations[i];
    }
    if (durations.size() % 2 == 1) trace.Edges.push_back({instant, false});
    return trace;
}

}  // namespace zent::linux_driver
