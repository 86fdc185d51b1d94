// The infrared air in front of the receiver: the instants at which carrier is present, kept as
// sorted, disjoint marks. Signals that overlap add up (carrier where any of them has a mark).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "zent/driver/MonitorWindow.h"

namespace zent::sim {

struct Mark {
    std::int64_t Start = 0;  // first microsecond with carrier
    std::int64_t End = 0;    // first microsecond without it again
};

class InfraredAir {
public:
    void Add(const std::vector<Mark>& marks);
    void Clear() { m_marks.clear(); }
    // Drops marks that ended before the instant; the clock never goes back to them.
    void ForgetBefore(std::int64_t micros);

    bool CarrierAt(double micros) const;
    // The earliest instant in [from, before) with carrier, if any.
    std::optional<std::int64_t> FirstCarrier(std::int64_t from, std::int64_t before) const;
    // The marks that end after `from`, in time order.
    std::vector<driver::CarrierSpan> MarksFrom(std::int64_t from) const;

private:
    std::vector<Mark> m_marks;
};

}  // namespace zent::sim
