/*
 * Finds one slot length, in whole microseconds, of which the demanded durations are near
 * multiples. FitSlot caps the length, then walks down one microsecond at a time and scores each
 * candidate by its worst error as a share of the tolerance. The lowest share wins, and on a tie
 * the longer slot, having come first, stays.
 */
#include "zent/formats/SlotFit.h"

#include <algorithm>
#include <cmath>

namespace zent::formats {
namespace {

// Shares closer than this count as equal, so a longer slot wins over a rounding difference.
constexpr double kSameShare = 1e-9;

double WorstShareAt(const std::vector<SlotDemand>& demands, const Tolerance& tolerance, std::int32_t slot) {
    double worst = 0;
    for (const SlotDemand& d : demands) {
        // A demand with its own slot count keeps it; otherwise the nearest count is taken. 1690 at
        // slot 560 gives 3 slots, 1680, so the error is 10; against a tolerance of 100 that is a
        // share of 0.1.
        const std::int32_t slots = d.Slots > 0 ? d.Slots : SlotsFor(d.Micros, slot);
        const double error = std::abs(static_cast<double>(slots) * slot - d.Micros);
        worst = std::max(worst, error / tolerance.Of(d.Micros));
        // FitSlot drops a slot once its share passes 1, so the exact worst value no longer
        // matters.
        if (worst > 1) break;
    }
    return worst;
}

}  // namespace

double Tolerance::Of(std::int32_t micros) const {
    // The floor of 1 microsecond keeps the division in WorstShareAt defined when both tolerances
    // are 0.
    return std::max({static_cast<double>(micros) * EpsPercent / 100.0, static_cast<double>(AepsMicros), 1.0});
}

std::int32_t SlotsFor(std::int32_t micros, std::int32_t slotMicros) {
    const auto slots = static_cast<std::int32_t>(std::lround(static_cast<double>(micros) / slotMicros));
    // A duration under half a slot would round to 0 and vanish, so it counts as one.
    return std::max(slots, 1);
}

std::optional<SlotChoice> FitSlot(const std::vector<SlotDemand>& demands, const Tolerance& tolerance) {
    // No slot may be longer than the shortest demand allows.
    double longest = kLongestSlotMicros;
    for (const SlotDemand& d : demands) {
        // 1000 microseconds in 2 slots with a tolerance of 100 allow a slot of at most 550. A
        // demand without a count takes at least one slot, hence the divisor of 1.
        const double most = (d.Micros + tolerance.Of(d.Micros)) / std::max(d.Slots, 1);
        longest = std::min(longest, most);
    }
    std::optional<SlotChoice> best;
    // The cast rounds down, so the first slot tried stays within the bound. With no demands that
    // slot has share 0 and is the answer.
    for (auto slot = static_cast<std::int32_t>(longest); slot >= kShortestSlotMicros; --slot) {
        const double share = WorstShareAt(demands, tolerance, slot);
        if (share > 1) continue;
        if (!best || share < best->WorstShare - kSameShare) best = SlotChoice{slot, share};
    }
    return best;
}

}  // namespace zent::formats
