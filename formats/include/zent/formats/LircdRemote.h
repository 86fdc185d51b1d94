// A lircd.conf remote definition as typed values, read from and written back to its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zent::formats {

// A pulse and a space, in microseconds, as the definition writes them ("one 560 1690").
struct LircdPair {
    std::int32_t Pulse = 0;
    std::int32_t Space = 0;
    bool operator==(const LircdPair&) const = default;
};

struct LircdButton {
    std::string Name;
    std::uint64_t Code = 0;
    std::vector<std::uint64_t> Then;  // further codes a button sends in sequence
    bool operator==(const LircdButton&) const = default;
};

// A button of a raw_codes block: its signal, first a pulse.
struct LircdRawButton {
    std::string Name;
    std::vector<std::int32_t> Durations;
    bool operator==(const LircdRawButton&) const = default;
};

// LIRC's own defaults where a definition leaves a value out.
inline constexpr std::int32_t kLircdDefaultEps = 30;
inline constexpr std::int32_t kLircdDefaultAeps = 100;
inline constexpr std::int32_t kLircdDefaultFrequency = 38000;

struct LircdRemote {
    std::string Name;
    std::int32_t Line = 0;            // the "begin remote" line, for messages
    std::vector<std::string> Flags;   // upper case, as between the '|'
    std::int32_t Bits = 0;
    std::int32_t Eps = kLircdDefaultEps;
    std::int32_t Aeps = kLircdDefaultAeps;
    std::optional<LircdPair> Header, One, Zero, Repeat;
    std::int32_t Ptrail = 0;
    std::int32_t Plead = 0;
    std::int32_t PreDataBits = 0;
    std::uint64_t PreData = 0;
    std::int32_t PostDataBits = 0;
    std::uint64_t PostData = 0;
    std::int32_t Gap = 0;
    std::int32_t RepeatGap = 0;
    std::int32_t MinRepeat = 0;
    std::uint64_t ToggleBitMask = 0;
    std::int32_t ToggleBit = 0;       // the older form (toggle_bit, repeat_bit): the n-th bit sent, from 1
    std::uint64_t Rc6Mask = 0;        // RC6: the bits sent twice as long (0: the fifth, the trailer)
    std::int32_t Frequency = kLircdDefaultFrequency;
    std::int32_t DutyCycle = 0;       // 0: not given
    // Lines of keys that shape the signal in ways a protocol section cannot (foot, pre, post,
    // three, two, rc6_mask, ...), as written; a remote that has any is refused with their keys.
    std::vector<std::string> UnsupportedKeys;
    std::vector<LircdButton> Codes;
    std::vector<LircdRawButton> RawCodes;
    // What the reading set aside, for the person: a button defined again under a name it had.
    std::vector<std::string> Notes;

    bool HasFlag(std::string_view flag) const;
    bool operator==(const LircdRemote&) const = default;
};

struct LircdParse {
    bool Ok = false;
    std::string Error;  // with the line number
    std::vector<LircdRemote> Remotes;
};

// Limits on what a definition file may hold, so a hostile file costs little.
inline constexpr std::size_t kLargestLircdFileBytes = 1 << 20;
inline constexpr std::size_t kMostLircdRemotes = 64;
inline constexpr std::size_t kMostLircdButtons = 1024;
inline constexpr std::size_t kMostRawDurations = 1024;
inline constexpr std::int32_t kLongestLircdMicros = 1'000'000;

// Reads every remote of the text as lircd does: comments start with '#', lines outside the
// "begin remote" ... "end remote" blocks are passed over, a later button of a name already
// read is set aside (noted), LF or CR LF ends a line, a UTF-8 byte order mark is skipped. A
// file that is not text, ends inside a block, or holds a line in a block that cannot be read
// is refused whole, with the line.
LircdParse ParseLircdConf(std::string_view text);

// The remotes as a definition file that LIRC's tools read; parsing it gives them back.
std::string FormatLircdConf(const std::vector<LircdRemote>& remotes);

// True when the text holds bytes no definition or signal text has (NUL, other controls).
bool LooksBinary(std::string_view text);

}  // namespace zent::formats
