// Reading infrared signals written as text: the "pulse N" / "space N" lines that Linux IR tools
// print, or one line of alternating numbers starting with a mark. Durations are microseconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zent/driver/SlotPattern.h"

namespace zent::sim {

// Longest signal the simulation accepts (a transmission, a held key, one duration): 10 minutes.
inline constexpr std::int64_t kLongestSignalMicros = driver::kLongestSignalMicros;

struct ParsedSignal {
    bool Ok = false;
    std::vector<std::int32_t> Durations;  // mark, space, mark, ...; starts with a mark
    std::string Error;                    // why the text was refused, with its line number
};

// Blank lines and lines starting with '#' are skipped; so are "timeout N" lines and the space
// lines before the first pulse (the idle gap the tools print first). A pulse must follow a
// space and a space a pulse. The number format may span several lines.
ParsedSignal ParsePulseSpaceText(const std::string& text);

}  // namespace zent::sim
