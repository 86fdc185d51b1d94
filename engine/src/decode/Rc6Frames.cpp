// RC6 frames read from the samples before the three described families are tried: RC6 is
// biphase like RC5 but with a leader of 6 + 2 units and a trailer bit of double length, which
// the shared analysis cannot express. A frame is only taken when every run after the leader is
// a whole number of units, so no frame of the other families is read as RC6.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "SymbolText.h"
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/Rc6Layout.h"

namespace zent::engine {
namespace {

constexpr double kLeaderMarkUnits = kRc6LeaderMarkUnits;
constexpr double kLeaderUnits = kRc6LeaderMarkUnits + kRc6LeaderSpaceUnits;
// A run may lie this far (in units) from a whole number of units.
constexpr double kUnitTolerance = 0.35;
// Units of the unit itself: at least 3 samples, so its multiples can be told apart.
constexpr double kShortestUnitSamples = 3.0;

struct Run {
    bool Mark;
    std::size_t Length;
};

std::vector<Run> RunsOf(std::string_view samples) {
    std::vector<Run> runs;
    std::size_t pos = 0;
    while (pos < samples.size()) {
        const char level = samples[pos];
        const std::size_t length = decode::RunLength(samples, pos, level);
        runs.push_back({level == '1', length});
        pos += length;
    }
    return runs;
}

// Whole units of a run, its stretch taken off; 0 when it is no whole number of units.
int UnitsOf(const Run& run, double unit, double stretch) {
    const double corrected = static_cast<double>(run.Length) + (run.Mark ? -stretch : stretch);
    const double units = corrected / unit;
    const double whole = std::round(units);
    if (whole < 1.0 || std::abs(units - whole) > kUnitTolerance) return 0;
    return static_cast<int>(whole);
}

// The half-bit levels after the leader, one a unit, up to a space of more than 3 units
// (the gap after the frame) or the end of the samples. The final space may be cut short.
std::optional<std::vector<bool>> HalfBits(const std::vector<Run>& runs, std::size_t first, double unit,
                                          double stretch) {
    std::vector<bool> halves;
    for (std::size_t i = first; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const bool last = i + 1 == runs.size();
        const double gapUnits = (static_cast<double>(run.Length) + stretch) / unit;
        if (!run.Mark && (last || gapUnits > 3.5)) {
            halves.insert(halves.end(), 3, false);  // enough to close the last bit
            return halves;
        }
        const int units = UnitsOf(run, unit, stretch);
        if (units == 0 || units > 3) return std::nullopt;
        halves.insert(halves.end(), static_cast<std::size_t>(units), run.Mark);
    }
    return std::nullopt;  // ends in a mark: the frame is not whole
}

// The bits from the half-bit levels: "1" is mark then space, "0" space then mark; the
// trailer's halves are two units each.
std::optional<std::string> BitsOf(const std::vector<bool>& halves) {
    std::string bits;
    std::size_t at = 0;
    const auto gapFrom = [&halves](std::size_t from) {
        return std::find(halves.begin() + static_cast<std::ptrdiff_t>(from), halves.end(), true) == halves.end();
    };
    while (!gapFrom(at)) {
        const std::size_t width = bits.size() == kRc6TrailerIndex ? 2 : 1;
        if (at + 2 * width > halves.size()) return std::nullopt;
        const bool firstHalf = halves[at];
        for (std::size_t k = 1; k < width; ++k)
            if (halves[at + k] != firstHalf) return std::nullopt;
        for (std::size_t k = 0; k < width; ++k)
            if (halves[at + width + k] == firstHalf) return std::nullopt;
        bits += firstHalf ? '1' : '0';
        at += 2 * width;
        if (bits.size() > kRc6Mode6Bits) return std::nullopt;
    }
    return bits;
}

std::optional<Rc6Frame> FrameAt(const std::vector<Run>& runs, std::size_t leader) {
    const Run& mark = runs[leader];
    const Run& space = runs[leader + 1];
    // The stretch adds to the mark what it takes from the space: their sum keeps 8 units.
    const double unit = static_cast<double>(mark.Length + space.Length) / kLeaderUnits;
    if (unit < kShortestUnitSamples) return std::nullopt;
    const double stretch = static_cast<double>(mark.Length) - kLeaderMarkUnits * unit;
    if (std::abs(stretch) > 0.45 * unit) return std::nullopt;
    const std::optional<std::vector<bool>> halves = HalfBits(runs, leader + 2, unit, stretch);
    if (!halves) return std::nullopt;
    const std::optional<std::string> bits = BitsOf(*halves);
    if (!bits || !IsRc6Length(bits->size()) || (*bits)[0] != '1') return std::nullopt;
    Rc6Frame frame;
    frame.Bits = *bits;
    frame.UnitLength = static_cast<std::int16_t>(std::lround(unit));
    return frame;
}

}  // namespace

std::vector<Rc6Frame> FindRc6Frames(std::string_view samples, std::size_t most) {
    std::vector<Rc6Frame> frames;
    const std::vector<Run> runs = RunsOf(samples);
    for (std::size_t i = 0; i + 1 < runs.size() && frames.size() < most; ++i) {
        if (!runs[i].Mark || runs[i + 1].Mark) continue;
        if (std::optional<Rc6Frame> frame = FrameAt(runs, i)) frames.push_back(std::move(*frame));
    }
    return frames;
}

std::string Rc6StoredCode(std::string bits) {
    if (bits.size() > kRc6TrailerIndex) bits[kRc6TrailerIndex] = '0';
    if (bits.size() == kRc6Mode6Bits) bits[kRc6Mode6ToggleIndex] = '0';
    return bits;
}

std::string Rc6Toggle(std::string_view bits) {
    return bits.size() > kRc6TrailerIndex ? std::string(1, bits[kRc6TrailerIndex]) : std::string("N");
}

}  // namespace zent::engine
