// The timing analysis: run-length histograms of the first mark/space pairs, their peaks, and
// the family the doubled and tripled runs point to.
#include <algorithm>
#include <cstdlib>

#include "SymbolText.h"
#include "zent/engine/DecodeSteps.h"

namespace zent::engine {

namespace {

constexpr int kMostPairs = 25;
constexpr std::size_t kCappedRun = 99;
constexpr std::size_t kLongestCountedSpace = 300;
constexpr int kFirstPeak = 4;
constexpr int kLastPeak = 90;
constexpr int kMostPeakDistance = 5;

void Count(RunHistogram& histogram, std::size_t runLength) {
    ++histogram[std::min(runLength, kCappedRun)];
}

// Some counter from multiple * peak - 1 to multiple * peak + 2 is above zero, the window moved
// by shift samples (a receiver's stretch adds to one kind of run and takes from the other,
// once whatever the run's length, so a multiple of a stretched peak is off by it).
bool HasMultipleOf(const RunHistogram& histogram, int peak, int multiple, int shift) {
    const int first = multiple * peak - 1 + shift;
    const int last = multiple * peak + 2 + shift;
    for (int k = std::max(first, 0); k <= last && k < static_cast<int>(kHistogramSize); ++k) {
        if (histogram[static_cast<std::size_t>(k)] > 0) return true;
    }
    return false;
}

int WindowSum(const RunHistogram& histogram, int peak) {
    const auto at = static_cast<std::size_t>(peak);
    return histogram[at - 1] + histogram[at] + histogram[at + 1];
}

// A multiple of the peak, also in the window of the next peak when that one tied with it.
// Runs that all measure n samples tie the windows at n-1, n and n+1; the first wins, and the
// windows of n-1 (2n-3..2n, 3n-4..3n-1) miss runs of 2n+1 and 3n: a signal sampled exactly
// (NEC at 55 us a sample) would be "unknown", and an RC5 frame whose single runs all measure
// n, its double ones 2n+1, "SONY".
// stretch is the receiver's (RunUnits::MarkStretch): a space's multiple lies (multiple - 1)
// stretches above the multiple of the space peak, a mark's as far below the mark peak's.
bool HasMultipleOfPeak(const RunHistogram& histogram, int peak, int multiple, int shiftPerUnit) {
    const int shift = (multiple - 1) * shiftPerUnit;
    if (HasMultipleOf(histogram, peak, multiple, shift)) return true;
    const bool tiedWithNext = peak < kLastPeak && WindowSum(histogram, peak + 1) == WindowSum(histogram, peak);
    return tiedWithNext && HasMultipleOf(histogram, peak + 1, multiple, shift);
}

// Half the peaks' distance for each kind of run, the odd half sample as RunUnits says.
RunUnits StretchOf(int markPeak, int spacePeak, std::int16_t unit) {
    const int distance = markPeak - spacePeak;
    const int longer = distance >= 0 ? (distance + 1) / 2 : distance / 2;   // toward +infinity
    const int shorter = distance >= 0 ? distance / 2 : (distance - 1) / 2;  // toward -infinity
    return {unit, static_cast<std::int16_t>(longer), static_cast<std::int16_t>(shorter)};
}

std::int16_t FamilyOf(const TimingAnalysis& t) {
    // Half the peaks' distance, rounded toward 0: peaks one sample apart, which jitter alone
    // gives, move no window.
    const int stretch = (t.MarkPeak - t.SpacePeak) / 2;
    const bool doubledSpace = HasMultipleOfPeak(t.SpaceHistogram, t.SpacePeak, 2, stretch);
    const bool tripledSpace = HasMultipleOfPeak(t.SpaceHistogram, t.SpacePeak, 3, stretch);
    const bool doubledMark = HasMultipleOfPeak(t.MarkHistogram, t.MarkPeak, 2, -stretch);
    if (!doubledMark && (doubledSpace || tripledSpace)) return kFamilyPulseDistance;
    if (doubledMark && doubledSpace) return kFamilyBiphase;
    if (doubledMark) return kFamilyPulseWidth;
    return kFamilyUnknown;
}

// The peak of the runs no more than kMostPeakDistance from near, or 0 when there are none.
// When the long runs of a code outnumber its short ones (a NEC code with more long spaces
// than short, a SONY code with more long marks), the first peak lands on the long runs;
// the unit is the short run, which lies beside the other histogram's peak.
std::int16_t PeakNear(const RunHistogram& histogram, std::int16_t near) {
    const int first = std::max(kFirstPeak, near - kMostPeakDistance);
    const int last = std::min(kLastPeak, near + kMostPeakDistance);
    RunHistogram within{};
    for (int k = first; k <= last; ++k) within[static_cast<std::size_t>(k)] = histogram[static_cast<std::size_t>(k)];
    const std::int16_t peak = FindHistogramPeak(within);
    return peak >= first && peak <= last ? peak : 0;
}

bool PeaksApart(const TimingAnalysis& t) {
    return std::abs(t.SpacePeak - t.MarkPeak) > kMostPeakDistance;
}

// Whether long lies in the window of a double or a triple of short.
bool IsMultipleOf(std::int16_t longPeak, std::int16_t shortPeak) {
    for (int multiple : {2, 3}) {
        if (longPeak >= multiple * shortPeak - 1 && longPeak <= multiple * shortPeak + 2) return true;
    }
    return false;
}

// The longer of two peaks that lie apart, moved onto the unit: onto the short runs beside
// the other peak where there are such runs; else, when every counted run of its kind is a
// double or a triple (a NEC code whose first bits are all ones), onto the other peak itself.
std::int16_t ShortRunPeak(const RunHistogram& histogram, std::int16_t longPeak, std::int16_t other) {
    if (const std::int16_t p = PeakNear(histogram, other)) return p;
    // Runs that all measure n put the peak at n-1 (the first of three tied windows).
    return IsMultipleOf(longPeak, other) || IsMultipleOf(longPeak, other + 1) ? other : longPeak;
}

void SeekShortRunPeak(TimingAnalysis& t) {
    if (t.SpacePeak == 0 || t.MarkPeak == 0 || !PeaksApart(t)) return;
    if (t.SpacePeak > t.MarkPeak) t.SpacePeak = ShortRunPeak(t.SpaceHistogram, t.SpacePeak, t.MarkPeak);
    else t.MarkPeak = ShortRunPeak(t.MarkHistogram, t.MarkPeak, t.SpacePeak);
}

}  // namespace

std::int16_t FindHistogramPeak(const RunHistogram& histogram) {
    int best = 0;
    std::int16_t peak = 0;
    for (int k = kFirstPeak; k <= kLastPeak; ++k) {
        const int sum = WindowSum(histogram, k);
        if (sum > best) {
            best = sum;
            peak = static_cast<std::int16_t>(k);
        }
    }
    return peak;
}

TimingAnalysis MeasureTiming(std::string_view samples) {
    TimingAnalysis t;
    std::size_t pos = 0;
    for (int pair = 0; pair < kMostPairs; ++pair) {
        const std::size_t mark = decode::RunLength(samples, pos, '1');
        Count(t.MarkHistogram, mark);
        pos += mark;
        if (pos >= samples.size()) break;
        const std::size_t space = decode::RunLength(samples, pos, '0');
        if (space > kLongestCountedSpace) break;
        Count(t.SpaceHistogram, space);
        pos += space;
    }
    t.SpacePeak = FindHistogramPeak(t.SpaceHistogram);
    t.MarkPeak = FindHistogramPeak(t.MarkHistogram);
    SeekShortRunPeak(t);
    if (t.SpacePeak == 0 || t.MarkPeak == 0 || PeaksApart(t)) return t;
    t.Usable = true;
    t.UnitLength = static_cast<std::int16_t>((t.SpacePeak + t.MarkPeak) / 2);
    t.Units = StretchOf(t.MarkPeak, t.SpacePeak, t.UnitLength);
    t.CodingFamily = FamilyOf(t);
    return t;
}

}  // namespace zent::engine
