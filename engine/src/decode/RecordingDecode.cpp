// Decoding a whole recording into its sequences, and splitting out the first two.
#include "SymbolText.h"
#include "zent/engine/DecodeSteps.h"

namespace zent::engine {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Pairs of half-bit symbols; a broken pair shows as "x" (two spaces) or "y" (two marks).
// Position 0 holds the separator put in front; position 1 is the second half of the first
// bit, a "1", whose space half merged into the gap.
std::string DecodeBiphaseRecording(std::string_view symbols) {
    std::string text(symbols);
    text += "ggggg";
    std::string bits = "G1";
    std::size_t i = 2;
    while (i + 1 < text.size()) {
        const char pair[2] = {Lower(text[i]), Lower(text[i + 1])};
        const std::string_view p(pair, 2);
        if (p == "10") {
            bits += '0';
        } else if (p == "01") {
            bits += '1';
        } else if (p == "1g") {
            // the frame's last space half merged into the gap; the next frame starts with "1"
            bits += "0G1";
            ++i;
        } else if (p == "00") {
            bits += 'x';
        } else if (p == "11") {
            bits += 'y';
        } else if (p == "g1") {
            bits += "G1";
        }
        i += 2;
    }
    return bits;
}

constexpr int kMostSeparators = 6;

// Bits in the mark lengths. Stops after the sixth separator in all.
std::string DecodePulseWidthRecording(std::string_view symbols) {
    std::string bits;
    int separators = 0;
    std::size_t i = 0;
    while (i < symbols.size()) {
        const std::size_t start = i;
        if (decode::IsSeparatorAt(symbols, i)) {
            bits += 'G';
            ++i;
            if (++separators >= kMostSeparators) break;
        }
        if (i < symbols.size() && symbols[i] == '0') ++i;
        const std::size_t marks = decode::RunLength(symbols, i, '1');
        if (marks == 1) bits += '0';
        if (marks >= 2) bits += '1';
        i += marks;
        if (i == start) ++i;  // a symbol that is neither: step over it
    }
    return bits;
}

// Bits in the space lengths. Each step reads separators and spaces up to the next mark,
// then skips that mark; a step that met six or more separators is the last.
std::string DecodePulseDistanceRecording(std::string_view symbols) {
    std::string bits = "G";
    std::size_t i = 0;
    while (i < symbols.size()) {
        int separators = 0;
        std::size_t spaces = 0;
        for (; i < symbols.size() && (decode::IsSeparator(symbols[i]) || symbols[i] == '0'); ++i) {
            if (decode::IsSeparator(symbols[i])) {
                bits += 'G';
                ++separators;
            } else {
                ++spaces;
            }
        }
        if (spaces == 1) bits += '0';
        if (spaces >= 2) bits += '1';
        ++i;
        if (separators >= kMostSeparators) break;
    }
    return bits;
}

}  // namespace

std::string DecodeRecording(std::string_view symbols, std::int16_t family) {
    if (family == kFamilyBiphase) return DecodeBiphaseRecording(symbols);
    if (family == kFamilyPulseWidth) return DecodePulseWidthRecording(symbols);
    return DecodePulseDistanceRecording(symbols);
}

SequenceSplit SplitSequences(std::string_view decoded, std::int16_t family) {
    SequenceSplit split;
    if (family == kFamilyPulseDistance) split.SyncType = "1";
    std::size_t i = decode::SkipSeparators(decoded, 0);
    std::size_t end = decode::NextSeparator(decoded, i);
    split.First = decoded.substr(i, end - i);
    if (end == decoded.size()) return split;
    if (family == kFamilyPulseDistance && decode::IsSeparatorAt(decoded, end + 1)) {
        split.SyncType = "2";
    }
    i = decode::SkipSeparators(decoded, end);
    end = decode::NextSeparator(decoded, i);
    split.Second = decoded.substr(i, end - i);
    return split;
}

}  // namespace zent::engine
