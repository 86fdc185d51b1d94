// Decoding one monitor frame into its code bits, and the bit counts the monitor accepts.
#include "SymbolText.h"
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/Rc6Layout.h"

namespace zent::engine {

namespace {

// Each bit a pair of half-bit symbols. The frame's first half is a space that merged into
// the gap before it, so it is put back; an odd frame ends in a space that merged into the
// gap after it.
std::string DecodeBiphaseFrame(std::string_view frame) {
    std::string halves = "0";
    halves += frame;
    if (halves.size() % 2 != 0) halves += '0';
    std::string code;
    for (std::size_t i = 0; i + 1 < halves.size(); i += 2) {
        const std::string_view pair(halves.data() + i, 2);
        if (pair == "10") {
            code += '0';
        } else if (pair == "01") {
            code += '1';
        } else {
            return {};
        }
    }
    if (code.size() > decode::kToggleIndex) code[decode::kToggleIndex] = '0';
    return code;
}

// A bit from the length of a run of unit symbols: one unit is 0, two or more 1.
void AppendRunBit(std::string& code, std::size_t units) {
    if (units == 1) {
        code += '0';
    } else if (units >= 2) {
        code += '1';
    }
}

// Bits in the mark lengths: spaces are skipped.
std::string DecodePulseWidthFrame(std::string_view frame) {
    std::string code;
    std::size_t i = 0;
    while (i < frame.size()) {
        const std::size_t start = i;
        i += decode::RunLength(frame, i, '0');
        const std::size_t marks = decode::RunLength(frame, i, '1');
        AppendRunBit(code, marks);
        i += marks;
        if (i == start) ++i;  // a symbol that is neither: step over it
    }
    return code;
}

// Bits in the space lengths; the constant mark after each space is skipped.
std::string DecodePulseDistanceFrame(std::string_view frame) {
    std::string code;
    std::size_t i = 0;
    while (i < frame.size()) {
        const std::size_t spaces = decode::RunLength(frame, i, '0');
        AppendRunBit(code, spaces);
        i += spaces + 1;
    }
    return code;
}

}  // namespace

std::string DecodeFrame(std::string_view frame, std::int16_t family) {
    if (family == kFamilyBiphase) return DecodeBiphaseFrame(frame);
    if (family == kFamilyPulseWidth) return DecodePulseWidthFrame(frame);
    return DecodePulseDistanceFrame(frame);
}

bool FrameFitsFamily(std::string_view frame, std::int16_t family) {
    switch (family) {
        case kFamilyPulseDistance: return frame.find("11") == std::string_view::npos;
        case kFamilyPulseWidth: return frame.find("00") == std::string_view::npos;
        default: return true;
    }
}

bool MonitorBitCountAccepted(std::size_t bitCount, std::int16_t family) {
    switch (family) {
        case kFamilyPulseDistance: return bitCount >= 13;
        // 15 and 20 bits are SONY's longer frames; the lookup keeps other lengths out.
        case kFamilyPulseWidth: return bitCount == 12 || bitCount == 15 || bitCount == 20;
        case kFamilyBiphase: return bitCount == 14;
        case kFamilyRc6: return IsRc6Length(bitCount);
        default: return false;
    }
}

}  // namespace zent::engine
