// What a lircd.conf remote sends for a button: its bits in the order they go out, and the
// frame as mark and space durations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zent/formats/LircdRemote.h"

namespace zent::formats {

// True for the biphase encodings (RC5, SHIFT_ENC).
bool IsBiphase(const LircdRemote& remote);
// An RC6 remote: biphase with a header, its bits in the opposite phase of RC6's own ("0" is
// mark then space), one bit of each frame (rc6_mask) twice as long.
bool IsRc6(const LircdRemote& remote);
// The sent bits (0-based) that rc6_mask makes twice as long: the fifth bit when it names none.
std::string Rc6LongBits(const LircdRemote& remote);
// Bits between LIRC's phase and RC6's own (each inverted); the same both ways.
std::string Rc6PhaseFlipped(std::string bits);

// pre_data, the code and post_data as "0"/"1" in sending order: each field most significant
// bit first, or least significant first with REVERSE.
std::string SentBits(const LircdRemote& remote, std::uint64_t code);

// The same order for a mask over the whole code (toggle_bit_mask): pre_data's bits above the
// code's, post_data's below.
std::string SentMaskBits(const LircdRemote& remote, std::uint64_t mask);

// One frame: header, plead, the bits, ptrail; alternating durations from the first mark,
// neighbours of one level joined, no space at the end. A biphase "1" is space then pulse.
std::vector<std::int32_t> LircdFrame(const LircdRemote& remote, std::uint64_t code);

}  // namespace zent::formats
