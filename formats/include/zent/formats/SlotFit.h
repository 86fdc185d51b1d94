// Choosing a protocol's slot length: every duration of a remote a whole number of slots,
// each within the remote's own tolerance.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zent::formats {

// A duration to be made of slots; Slots > 0 asks for exactly that many (a trailer of one
// slot, a repeat code of 16 and 4).
struct SlotDemand {
    std::int32_t Micros = 0;
    std::int32_t Slots = 0;
};

// How far a duration may be off: eps percent of it, or aeps microseconds, whichever is more.
struct Tolerance {
    std::int32_t EpsPercent = 30;
    std::int32_t AepsMicros = 100;
    double Of(std::int32_t micros) const;
};

// The shortest slot a send accepts.
inline constexpr std::int32_t kShortestSlotMicros = 100;
inline constexpr std::int32_t kLongestSlotMicros = 32767;

struct SlotChoice {
    std::int32_t SlotMicros = 0;
    double WorstShare = 0;  // the worst duration's error as a share of its tolerance (<= 1)
};

// The slot length with the smallest worst error (relative to each duration's tolerance);
// of equal ones the longest. Nothing when no length from 100 us fits them all.
std::optional<SlotChoice> FitSlot(const std::vector<SlotDemand>& demands, const Tolerance& tolerance);

// The whole number of slots (at least 1) a duration takes.
std::int32_t SlotsFor(std::int32_t micros, std::int32_t slotMicros);

}  // namespace zent::formats
