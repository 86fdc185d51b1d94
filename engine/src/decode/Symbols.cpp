// Quantising runs into unit symbols, and the two symbol strings built from them: one frame
// for the monitor, the whole recording for the recording view.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "SymbolText.h"
#include "zent/engine/DecodeSteps.h"

namespace zent::engine {

std::int16_t QuantiseRun(std::int16_t runLength, std::int16_t unitLength) {
    const int length = runLength;
    const int unit = unitLength;
    if (length < unit + 5) return 1;
    if (length < 2 * unit + 6) return 2;
    if (length < 3 * unit + 9) return 3;
    return kLongRun;
}

namespace {

std::int16_t Saturated(std::size_t runLength) {
    constexpr std::size_t kMost = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::min(runLength, kMost));
}

// The run's length corrected by the receiver's stretch, within 0 and the largest length.
std::int16_t Saturated(std::size_t runLength, std::int16_t correction) {
    return static_cast<std::int16_t>(
        std::clamp(Saturated(runLength) + correction, 0, int{std::numeric_limits<std::int16_t>::max()}));
}

void AppendSymbol(std::string& symbols, std::int16_t runClass, char unit, char separator) {
    if (runClass == kLongRun) {
        symbols += separator;
    } else {
        symbols.append(static_cast<std::size_t>(runClass), unit);
    }
}

// A run's unit count: its length corrected by the receiver's stretch, then moved by doubt
// samples for the count of units only, so a doubtful reading never moves a separator.
std::int16_t RunClass(std::size_t length, std::int16_t stretch, std::int16_t doubt, std::int16_t unit) {
    const std::int16_t runClass = QuantiseRun(Saturated(length, stretch), unit);
    if (doubt == 0 || runClass == kLongRun) return runClass;
    return std::min<std::int16_t>(QuantiseRun(Saturated(length, static_cast<std::int16_t>(stretch + doubt)), unit), 3);
}

// What happens to a final space run, which the samples end inside.
enum class FinalSpace { AlwaysSeparator, SeparatorWhenLong };
constexpr std::size_t kLongFinalSpace = 100;

// Mark and space runs alternately from the first sample, each quantised; a final space run
// is not quantised but may close the string with "g".
std::string QuantiseRuns(std::string_view samples, RunUnits units, FinalSpace finalSpace,
                         RunLengths* runs) {
    std::string symbols;
    std::size_t pos = 0;
    while (true) {
        const std::size_t mark = decode::RunLength(samples, pos, '1');
        AppendSymbol(symbols, RunClass(mark, static_cast<std::int16_t>(-units.MarkStretch), static_cast<std::int16_t>(-units.Doubt), units.Unit), '1', 'G');
        if (runs) runs->Marks.push_back(Saturated(mark));
        pos += mark;
        if (pos >= samples.size()) break;
        const std::size_t space = decode::RunLength(samples, pos, '0');
        pos += space;
        if (pos >= samples.size()) {
            if (finalSpace == FinalSpace::AlwaysSeparator || space > kLongFinalSpace) {
                symbols += 'g';
            }
            break;
        }
        AppendSymbol(symbols, RunClass(space, units.SpaceStretch, units.Doubt, units.Unit), '0', 'g');
        if (runs) runs->Spaces.push_back(Saturated(space));
    }
    return symbols;
}

}  // namespace

bool SamplesEndInMark(std::string_view samples) {
    return !samples.empty() && samples.back() == '1';
}

std::optional<std::string> BuildMonitorFrame(std::string_view samples, std::int16_t unitLength) {
    return BuildMonitorFrame(samples, RunUnits{unitLength, 0});
}

std::optional<std::string> BuildMonitorFrame(std::string_view samples, RunUnits units) {
    std::vector<std::string> frames = BuildMonitorFrames(samples, units, 1);
    if (frames.empty()) return std::nullopt;
    return std::move(frames.front());
}

std::vector<std::string> BuildMonitorFrames(std::string_view samples, RunUnits units, std::size_t most) {
    std::vector<std::string> frames;
    if (SamplesEndInMark(samples)) return frames;
    const std::string symbols = QuantiseRuns(samples, units, FinalSpace::AlwaysSeparator, nullptr);
    std::size_t end = decode::NextSeparator(symbols, 0);
    while (frames.size() < most && end < symbols.size()) {
        const std::size_t start = decode::SkipSeparators(symbols, end);
        if (start == symbols.size()) break;
        end = decode::NextSeparator(symbols, start);
        if (end == symbols.size()) break;
        frames.push_back(symbols.substr(start, end - start));
    }
    return frames;
}

std::string BuildRecordingSymbols(std::string_view samples, std::int16_t unitLength,
                                  std::int16_t family, RunLengths* runs) {
    return BuildRecordingSymbols(samples, RunUnits{unitLength, 0}, family, runs);
}

std::string BuildRecordingSymbols(std::string_view samples, RunUnits units, std::int16_t family,
                                  RunLengths* runs) {
    std::string symbols = QuantiseRuns(samples, units, FinalSpace::SeparatorWhenLong, runs);
    if (family == kFamilyBiphase) symbols.insert(symbols.begin(), 'g');
    const std::size_t first = decode::NextSeparator(symbols, 0);
    return symbols.substr(first);
}

}  // namespace zent::engine
