// Views of a recorded transmission: its slots as text and as mark/space durations.
#include <algorithm>

#include "zent/driver/SlotPattern.h"
#include "zent/sim/SimKavrin.h"

namespace zent::sim {

std::string SlotText(const Transmission& t) {
    return driver::SlotText(t.Bytes, static_cast<std::size_t>(std::max(t.ByteCount, 0)));
}

std::vector<std::int32_t> MarkSpaceDurations(const Transmission& t) {
    return driver::SlotRunDurations(SlotText(t), t.SlotMicros);
}

std::string PulseSpaceText(const std::vector<std::int32_t>& durations) {
    std::string text;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        text += i % 2 == 0 ? "pulse " : "space ";
        text += std::to_string(durations[i]);
        text += '\n';
    }
    return text;
}

}  // namespace zent::sim
