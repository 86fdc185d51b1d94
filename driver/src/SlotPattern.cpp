/*
 * Checks send requests and translates packed bytes into transmitter timing. SlotText spells the
 * bytes as one '1' or '0' per slot, and SlotRunDurations turns such text into alternating on and
 * off times. IsSendable applies the limits on size, length and line; the two converters do not
 * check them.
 */
#include "zent/driver/SlotPattern.h"

#include <algorithm>

namespace zent::driver {

bool ReadTransmitterLine(std::int32_t line, TransmitterLine& meant) {
    const std::int32_t withoutFlag = line >= kIrMouseFlag ? line - kIrMouseFlag : line;
    if (withoutFlag != 0 && withoutFlag != 1) return false;
    // Written only on success, so a refused line leaves the caller's value alone.
    meant = withoutFlag == 0 ? TransmitterLine::Dtr : TransmitterLine::Txd;
    return true;
}

bool IsSendable(std::size_t bytes, std::int32_t byteCount, std::int32_t slotMicros,
                std::int32_t line) {
    TransmitterLine meant{};
    if (byteCount < 1 || static_cast<std::size_t>(byteCount) > bytes || slotMicros < 1 ||
        !ReadTransmitterLine(line, meant)) {
        return false;
    }
    // Widened to 64 bits first, because the product can exceed 32 bits.
    return std::int64_t{byteCount} * 8 * slotMicros <= kLongestSignalMicros;
}

std::string SlotText(const std::string& bytes, std::size_t byteCount) {
    const std::size_t count = std::min(bytes.size(), byteCount);
    std::string slots;
    slots.reserve(count * 8);
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        for (int bit = 7; bit >= 0; --bit) slots += ((byte >> bit) & 1u) != 0 ? '1' : '0';
    }
    return slots;
}

std::vector<std::int32_t> SlotRunDurations(const std::string& slots, std::int32_t slotMicros) {
    // Silence at either end is dropped, so the even entries are '1' runs: "0011101" at 500 gives
    // 1500, 500, 500.
    const std::size_t first = slots.find('1');
    if (first == std::string::npos) return {};
    const std::size_t last = slots.rfind('1');
    std::vector<std::int32_t> durations;
    std::size_t runStart = first;
    for (std::size_t i = first + 1; i <= last + 1; ++i) {
        // The end test comes first: it closes the last run without comparing a slot beyond it.
        if (i == last + 1 || slots[i] != slots[runStart]) {
            const auto slotsInRun = static_cast<std::int64_t>(i - runStart);
            const std::int64_t micros = slotsInRun * slotMicros;
            durations.push_back(static_cast<std::int32_t>(
                std::min<std::int64_t>(micros, INT32_MAX)));
            runStart = i;
        }
    }
    return durations;
}

}  // namespace zent::driver
