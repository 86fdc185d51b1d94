// The Zonbo interface answers "P" with ASCII '0' + the zone the last command came from
// ('0' for none).
#pragma once

#include <cstdint>

namespace zent::driver {

// The zone 1..8 for an answer to "P", 0 for the "no zone" answer, -1 for anything else.
std::int32_t ZoneOfAnswer(std::int32_t answer);

}  // namespace zent::driver
