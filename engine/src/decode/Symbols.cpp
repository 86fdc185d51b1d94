// Quantising runs into unit symbols, and the two symbol strings built from them: one frame
// for the monitor, the whole recording for the recording view.
#include <algorithm>
#include <cstdint>
#include <limits>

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

void AppendSymbol(std::string& symbols, std::int16_t runClass, char unit, char separator) {
    if (runClass == kLongRun) {
        symbols += separator;
    } else {
        symbols.append(static_cast<std::size_t>(runClass), unit);
    }
}

// What happens to a final space run, which the samples end inside.
enum class FinalSpace { AlwaysSeparator, SeparatorWhenLong };
constexpr std::size_t kLongFinalSpace = 100;

// Mark and space runs alternately from the first sample, each quantised; a final space run
// is not quantised but may close the string with "g".
std::string QuantiseRuns(std::string_view samples, std::int16_t unit, FinalSpace finalSpace,
                         RunLengths* runs) {
    std::string symbols;
    std::size_t pos = 0;
    while (true) {
        const std::size_t mark = decode::RunLength(samples, pos, '1');
        AppendSymbol(symbols, QuantiseRun(Saturated(mark), unit), '1', 'G');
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
        AppendSymbol(symbols, QuantiseRun(Saturated(space), unit), '0', 'g');
        if (runs) runs->Spaces.push_back(Saturated(space));
    }
    return symbols;
}

}  // namespace

bool SamplesEndInMark(std::string_view samples) {
    return !samples.empty() && samples.back() == '1';
}

std::optional<std::string> BuildMonitorFrame(std::string_view samples, std::int16_t unitLength) {
    if (SamplesEndInMark(samples)) return std::nullopt;
    const std::string symbols =
        QuantiseRuns(samples, unitLength, FinalSpace::AlwaysSeparator, nullptr);
    const std::size_t first = decode::NextSeparator(symbols, 0);
    if (first == symbols.size()) return std::nullopt;
    const std::size_t start = decode::SkipSeparators(symbols, first);
    if (start == symbols.size()) return std::nullopt;
    const std::size_t end = decode::NextSeparator(symbols, start);
    if (end == symbols.size()) return std::nullopt;
    return symbols.substr(start, end - start);
}

std::string BuildRecordingSymbols(std::string_view samples, std::int16_t unitLength,
                                  std::int16_t family, RunLengths* runs) {
    std::string symbols = QuantiseRuns(samples, unitLength, FinalSpace::SeparatorWhenLong, runs);
    if (family == kFamilyBiphase) symbols.insert(symbols.begin(), 'g');
    const std::size_t first = decode::NextSeparator(symbols, 0);
    return symbols.substr(first);
}

}  // namespace zent::engine
