// Asking the Zonbo multi-zone interface in which zone the last command was received.
#include "zent/driver/Kavrin.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

constexpr int kMostTries = 4;
// Lies outside zones 1 to 8, so it doubles as the loop's "still unanswered" mark.
constexpr std::int16_t kNoZone = 9;
constexpr char kQueryByte = 'P';
constexpr char kAnswerPreset = '0';

}  // namespace

std::int16_t ZentMod::QueryZone() {
    m_driver.SetMode(driver::kModeZonbo);
    std::int16_t zone = kNoZone;
    for (int tries = 0; tries < kMostTries && zone == kNoZone; ++tries) {
        m_driver.SendChr(std::string(1, kQueryByte));
        std::string answer(1, kAnswerPreset);
        // A read returning 0 still uses up one of the four tries.
        if (m_driver.ReadChr(answer) == 0) continue;
        // Through unsigned char, so an answer of 0x80 or more does not turn negative.
        const std::int32_t z = m_driver.CheckZone(static_cast<unsigned char>(answer[0]));
        if (z > 0) zone = static_cast<std::int16_t>(z);
    }
    // Also reached when all four tries fail, so later sends find infrared mode.
    m_driver.SetMode(driver::kModeInfrared);
    return zone;
}

}  // namespace zent::engine
