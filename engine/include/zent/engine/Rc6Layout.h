// How an RC6 frame is laid out, as the decoder, the sender and the formats all read it: a
// leader of 6 units of mark and 2 of space, then the bits as sent: start (always 1), three
// mode bits, the trailer (the toggle, twice as long), and 16 (mode 0) or 32 (mode 6A) data
// bits. The media-centre mode 6A carries its own toggle in bit 15 of its data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zent::engine {

inline constexpr std::int32_t kRc6LeaderMarkUnits = 6;
inline constexpr std::int32_t kRc6LeaderSpaceUnits = 2;
inline constexpr std::size_t kRc6HeaderBits = 5;  // start, three mode bits, trailer
inline constexpr std::size_t kRc6TrailerIndex = 4;
inline constexpr std::size_t kRc6Mode0Bits = kRc6HeaderBits + 16;
inline constexpr std::size_t kRc6Mode6Bits = kRc6HeaderBits + 32;
inline constexpr std::size_t kRc6Mode6ToggleIndex = kRc6Mode6Bits - 1 - 15;

// Whether a code of this many bits is an RC6 frame of either mode.
constexpr bool IsRc6Length(std::size_t bits) { return bits == kRc6Mode0Bits || bits == kRc6Mode6Bits; }

// The bit a send flips with each new press: mode 6A's data toggle, else the trailer.
constexpr std::size_t Rc6ToggleIndex(std::size_t bits) {
    return bits == kRc6Mode6Bits ? kRc6Mode6ToggleIndex : kRc6TrailerIndex;
}

}  // namespace zent::engine
