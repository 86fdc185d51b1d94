// Views of a recorded transmission: its slots as text and as mark/space durations.
#include <algorithm>

#include "zent/sim/SimKavrin.h"

namespace zent::sim {

std::string SlotText(const Transmission& t) {
    const std::size_t count =
        std::min(t.Bytes.size(), static_cast<std::size_t>(std::max(t.ByteCount, 0)));
    std::string slots;
    slots.reserve(count * 8);
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(t.Bytes[i]);
        for (int bit = 7; bit >= 0; --bit) slots += ((byte >> bit) & 1u) != 0 ? '1' : '0';
    }
    return slots;
}

std::vector<std::int32_t> MarkSpaceDurations(const Transmission& t) {
    const std::string slots = SlotText(t);
    const std::size_t first = slots.find('1');
    if (first == std::string::npos) return {};
    const std::size_t last = slots.rfind('1');
    std::vector<std::int32_t> durations;
    std::size_t runStart = first;
    for (std::size_t i = first + 1; i <= last + 1; ++i) {
        if (i == last + 1 || slots[i] != slots[runStart]) {
            const auto slotsInRun = static_cast<std::int64_t>(i - runStart);
            const std::int64_t micros = slotsInRun * t.SlotMicros;
            durations.push_back(static_cast<std::int32_t>(
                std::min<std::int64_t>(micros, INT32_MAX)));
            runStart = i;
        }
    }
    return durations;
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
