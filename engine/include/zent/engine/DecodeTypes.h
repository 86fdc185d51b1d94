// Values produced by the decoder: the protocol family, the timing histograms, and what the
// monitor and recording pipelines hand back to their callers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zent::engine {

// CodingFamily values. The family shares its engine variable with the GPROTO send kind.
inline constexpr std::int16_t kFamilyPulseDistance = 0;  // "NEC": bits in the space lengths
inline constexpr std::int16_t kFamilyPulseWidth = 1;     // "SONY": bits in the mark lengths
inline constexpr std::int16_t kFamilyBiphase = 2;        // "RC5": a mark/space pair per bit
inline constexpr std::int16_t kFamilyUnknown = 99;       // "UNK"

// "NEC", "SONY", "RC5" or "UNK" (any other value).
const char* FamilyName(std::int16_t family);

// Run quantisation classes: 1, 2 or 3 units, or long (a separator).
inline constexpr std::int16_t kLongRun = 9;

// One counter per run length 0..300; lengths above 99 are counted at 99.
inline constexpr std::size_t kHistogramSize = 301;
using RunHistogram = std::array<std::int16_t, kHistogramSize>;

// Everything one timing analysis found. Usable is false when a peak is missing or the two
// peaks lie more than 5 samples apart; family and unit are meaningful only when usable.
// What runs are quantised against. A demodulating receiver stretches every mark and shortens
// every space by about the same time: half the distance of the two peaks. Each mark is
// quantised as its length less MarkStretch, each space as its length plus SpaceStretch, in the
// unit the peaks give. An odd distance leaves half a sample, given where a misreading is
// likelier: a short mark's stretch is rounded up, a short space's down (either read as long
// would turn a 0 bit into a 1). With peaks that agree both are 0 and each run is quantised as
// it measures.
struct RunUnits {
    std::int16_t Unit = 0;
    std::int16_t MarkStretch = 0;
    std::int16_t SpaceStretch = 0;
    // Samples more stretch assumed when counting units (never when telling a separator): a
    // frame that reads the same with a doubt of -1 and +1 has no run on an edge.
    std::int16_t Doubt = 0;
};

struct TimingAnalysis {
    bool Usable = false;
    RunHistogram MarkHistogram{};
    RunHistogram SpaceHistogram{};
    std::int16_t MarkPeak = 0;   // p1
    std::int16_t SpacePeak = 0;  // p0
    std::int16_t CodingFamily = kFamilyUnknown;
    std::int16_t UnitLength = 0;
    RunUnits Units;
};

// The length in samples of every quantised run, in order (what the recording view lists).
struct RunLengths {
    std::vector<std::int16_t> Marks;
    std::vector<std::int16_t> Spaces;
};

// The first two sequences of a decoded recording. SyncType is set for family 0 only:
// "2" when the first sequence's separator is directly followed by another, else "1".
struct SequenceSplit {
    std::string First;
    std::string Second;
    std::string SyncType;
};

// The fields of a code. Toggle is "N" outside family 2; SyncType is empty for family 0,
// whose sync type comes from the sequence split. Code has its toggle bit cleared (family 2).
struct CodeFields {
    std::string Toggle;
    std::optional<std::int16_t> Address;
    std::optional<std::int16_t> Command;
    std::string SyncType;
    std::string Code;
};

// Why the monitor pipeline gave no code (or Decoded when it did).
enum class MonitorOutcome {
    Decoded,
    NoSignal,       // every byte of the capture is 0
    TooShort,       // fewer than 50 bytes after trimming
    NoTiming,       // the timing analysis failed
    EndsInMark,     // the capture ended inside a mark and is discarded
    NoFrame,        // no complete frame between two separators
    UnknownFamily,  // family 99
    WrongBitCount,  // the frame's bit count does not suit its family
};

// A short English reason, for tools and logs.
const char* MonitorOutcomeText(MonitorOutcome outcome);

struct MonitorDecode {
    MonitorOutcome Outcome = MonitorOutcome::NoSignal;
    std::string Code;  // the decoded bits; also kept for WrongBitCount
    std::int16_t CodingFamily = kFamilyUnknown;
};

// Where the recording pipeline stopped.
enum class RecordingOutcome {
    Decoded,
    NoTiming,       // the timing analysis failed: nothing but the samples to show
    UnknownFamily,  // family 99: "UNK"
    TooShort,       // a single-sequence code of fewer than 7 bits, or no code at all
};

// What the recording view shows for one capture.
struct DecodedCommand {
    RecordingOutcome Outcome = RecordingOutcome::NoTiming;
    std::int16_t CodingFamily = kFamilyUnknown;
    std::int16_t UnitLength = 0;
    RunLengths Runs;
    std::string FirstSequence;
    std::string SecondSequence;
    std::string Code;            // the first sequence; toggle bit cleared for family 2
    std::int16_t BitCount = 0;   // characters in Code
    std::string SyncType;        // "0", "1" or "2"
    std::string Multisequence;   // "Y" when the first two sequences are equal, else "N"
    std::string Toggle;          // "0"/"1" for family 2, "N" otherwise
    std::optional<std::int16_t> Address;
    std::optional<std::int16_t> Command;
    bool Found = false;          // the code is a stored command
    std::string ProtocolName;    // set only when found
    std::string CommandName;     // set only when found
};

}  // namespace zent::engine
