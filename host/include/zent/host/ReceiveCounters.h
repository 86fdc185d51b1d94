// What the input control's receive monitor made of its captures, counted since the control
// was created: so that a person whose remote is not recognised can see why.
#pragma once

#include <cstdint>

namespace zent::host {

struct ReceiveCounters {
    std::uint64_t Captures = 0;    // the line was active and the driver captured it
    std::uint64_t Recognised = 0;  // a stored command was found (its mappings were scanned)
    std::uint64_t Repeats = 0;     // of those, NEC repeat codes taken as the last command
    // Why the other captures led to nothing:
    std::uint64_t Idle = 0;        // the capture held no carrier at all
    std::uint64_t Short = 0;       // too little of it after the trim
    std::uint64_t Timing = 0;      // the timing analysis found no unit
    std::uint64_t Family = 0;      // no protocol family fits the timing
    std::uint64_t Frame = 0;       // no complete frame between two separators
    std::uint64_t Bits = 0;        // the frame's bit count does not suit its family
    std::uint64_t NotStored = 0;   // a code that no stored command has
    std::uint64_t Echoes = 0;      // the host's own transmission heard back (raises nothing)
    // Of the recognised ones: a mapping with a zone stopped the scan (no zone, or another).
    std::uint64_t Zone = 0;
};

}  // namespace zent::host
