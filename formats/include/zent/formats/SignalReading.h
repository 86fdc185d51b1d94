// A signal given as durations, recorded and decoded the way the remote manager's Record
// button does it: the simulated receiver samples it at the configuration's PROCDELAY, with
// its usual seeded jitter on every edge, and the recording pipeline reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zent/engine/DecodeTypes.h"

namespace zent::formats {

struct SignalReading {
    std::optional<engine::DecodedCommand> Decoded;  // set when the pipeline gave a code
    std::string Reason;                              // otherwise the pipeline's reason
};

// configText is searched for the stored command (Found, ProtocolName, CommandName).
SignalReading ReadSignal(const std::vector<std::int32_t>& durations, std::int16_t procDelay,
                         const std::string& configText);

}  // namespace zent::formats
