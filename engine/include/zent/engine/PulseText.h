// Slot text for the transmitter and the Zonbo zone byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zent::engine {

// 8 slots a byte, the first slot in the top bit; a short last group counts as '0' slots.
// Any character other than '1' is a carrier-off slot.
std::string PackPulses(std::string_view pulses);

// The byte that selects a Zonbo zone: from bit 6 down d[0], two check bits (the number of
// 1 bits in zone - 1), d[1], then zone - 1 in three bits. 0 for a zone outside 1..8.
std::int32_t ZoneByte(std::int32_t zone, std::string_view d = "11");

inline constexpr std::int32_t kFirstZone = 1;
inline constexpr std::int32_t kLastZone = 8;

}  // namespace zent::engine
