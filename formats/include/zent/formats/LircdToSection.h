// A lircd.conf remote with codes as a protocol section of its own: slot length, lead-in,
// bit patterns, trailer and repeat values, and one command per button with the code the
// decoder reads from that button's signal.
#pragma once

#include "zent/formats/LircdRemote.h"
#include "zent/formats/SectionPlan.h"

namespace zent::formats {

// The plan, or why the remote cannot be expressed (RC6 and the other kinds, keys the section
// cannot carry, durations no slot length fits, no button a command can hold). A button whose
// name the remote manager would refuse, or whose code one command cannot hold, is left out
// (SectionPlan::LeftOut). The codes are not yet checked against the decoder: VerifyLircdPlan
// does that.
PlanResult ConvertLircdRemote(const LircdRemote& remote);

// The signal a button sends, and after it the silence until the next frame could begin.
std::vector<std::int32_t> LircdButtonSignal(const LircdRemote& remote, std::uint64_t code);

}  // namespace zent::formats
