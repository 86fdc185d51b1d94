// The decoder's text steps. None of them touches engine state: the family and unit length
// are passed in (ZentMod's members of the same names pass its DecoderState). No step fails on
// bad input; each reports "no result" its own way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zent/engine/DecodeTypes.h"

namespace zent::engine {

// One "1"/"0" character per sample: 8 a byte, bit 7 first, "1" = carrier.
std::string ExpandSamples(std::string_view buffer);

// The monitor's trim of a 510-byte capture: at most 100 zero bytes kept after the last
// non-zero byte. std::nullopt when every byte is 0 or fewer than 50 bytes remain.
// Trimming a trimmed capture changes nothing.
std::optional<std::string> TrimMonitorCapture(std::string_view capture);

// The recording view's trim: the signal plus 30 bytes of silence. std::nullopt when every
// byte is 0, or when the cut buffer is shorter than 50 bytes; a buffer whose signal reaches
// within 30 bytes of its end is kept whole.
std::optional<std::string> TrimRecording(std::string_view recording);

// The histograms of the first 25 mark/space pairs, their peaks, and the family and unit
// length they give.
TimingAnalysis MeasureTiming(std::string_view samples);

// The k in 4..90 whose counters k-1, k, k+1 sum highest, the first such k on a tie;
// 0 when nothing is counted from 3 to 91.
std::int16_t FindHistogramPeak(const RunHistogram& histogram);

// 1, 2 or 3 units, or kLongRun; the margins are absolute samples (5, 6, 9).
std::int16_t QuantiseRun(std::int16_t runLength, std::int16_t unitLength);

// The symbols of the first complete frame after a separator; std::nullopt when the samples
// end inside a mark or no frame lies between two separators.
std::optional<std::string> BuildMonitorFrame(std::string_view samples, std::int16_t unitLength);
std::optional<std::string> BuildMonitorFrame(std::string_view samples, RunUnits units);
// The first most complete frames, each between two separators, in order.
std::vector<std::string> BuildMonitorFrames(std::string_view samples, RunUnits units, std::size_t most);

// True when the last sample is a mark (a monitor capture that must be discarded).
bool SamplesEndInMark(std::string_view samples);

// The symbol string of a whole recording, from its first separator on; empty when it has
// none. When runs is given, it receives the length of every quantised run.
std::string BuildRecordingSymbols(std::string_view samples, std::int16_t unitLength,
                                  std::int16_t family, RunLengths* runs = nullptr);
std::string BuildRecordingSymbols(std::string_view samples, RunUnits units, std::int16_t family,
                                  RunLengths* runs = nullptr);

// True when the samples hold one NEC repeat code and nothing else but quiet around it: a
// lead-in mark of about 16 units, a space of about 4 and one single-unit mark, in the unit
// the NEC frame before it measured.
bool IsNecRepeatCode(std::string_view samples, std::int16_t unitLength);

// The code bits of one frame; empty on a biphase violation.
std::string DecodeFrame(std::string_view frame, std::int16_t family);

// True when a monitor frame has the shape of its family: every mark of a pulse-distance
// frame and every space of a pulse-width frame is one unit (their bits lie in the other
// runs). A frame of another family read as one of these (RC6 as NEC, RC5 as SONY) is not.
bool FrameFitsFamily(std::string_view frame, std::int16_t family);

// True when the monitor accepts a code of this many bits: at least 13 for family 0,
// exactly 12 for family 1, exactly 14 for family 2, never for any other family.
bool MonitorBitCountAccepted(std::size_t bitCount, std::int16_t family);

// The bits of a whole recording with "G" before each sequence ("x"/"y" where a biphase
// pair is broken).
std::string DecodeRecording(std::string_view symbols, std::int16_t family);

// The first and second sequence of DecodeRecording's result.
SequenceSplit SplitSequences(std::string_view decoded, std::int16_t family);

// Toggle, address, command and sync type of a code (the first sequence).
CodeFields ExtractFields(std::string_view code, std::int16_t family);

// The digits read as a binary number, most significant first (non-digits count 0);
// std::nullopt when the value does not fit in 16 signed bits.
std::optional<std::int16_t> BinaryToInteger(std::string_view bits);

}  // namespace zent::engine
