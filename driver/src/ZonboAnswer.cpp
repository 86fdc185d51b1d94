/*
 * Maps the characters '0' to '8' to zones 0 to 8, and other answers to -1.
 */
#include "zent/driver/ZonboAnswer.h"

namespace zent::driver {

namespace {
constexpr std::int32_t kZoneCount = 8;
}  // namespace

std::int32_t ZoneOfAnswer(std::int32_t answer) {
    if (answer < '0' || answer > '0' + kZoneCount) return -1;
    return answer - '0';
}

}  // namespace zent::driver
