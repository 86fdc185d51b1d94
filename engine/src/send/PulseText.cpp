/*
 * Packs a string of transmit slots into bytes, the first slot in the highest bit, and builds the
 * byte that selects a Zonbo zone.
 */
#include "zent/engine/PulseText.h"

#include <bit>

namespace zent::engine {

std::string PackPulses(std::string_view pulses) {
    std::string bytes((pulses.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        if (pulses[i] == '1') bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
    }
    return bytes;
}

std::int32_t ZoneByte(std::int32_t zone, std::string_view d) {
    if (zone < kFirstZone || zone > kLastZone) return 0;
    const unsigned z = static_cast<unsigned>(zone - 1);
    const unsigned check = static_cast<unsigned>(std::popcount(z));
    const auto bit = [&d](std::size_t i) { return i < d.size() && d[i] == '1' ? 1u : 0u; };
    // Zone 2 with "11" gives 64 + 16 + 8 + 1 = 89; the 16 is the one set bit of zone - 1.
    return static_cast<std::int32_t>(bit(0) << 6 | check << 4 | bit(1) << 3 | z);
}

}  // namespace zent::engine
