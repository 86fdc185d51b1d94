// Selecting a zone on the Zonbo multi-zone interface over the serial line.
#include "zent/driver/Kavrin.h"
#include "zent/engine/PulseText.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

constexpr int kMostTries = 4;
// The interface answers the zone byte with bit 6 cleared.
constexpr std::int32_t kAnswerOffset = 64;

}  // namespace

bool ZentMod::SelectZone(std::int16_t zone) {
    const std::int32_t value = ZoneByte(zone, "11");
    if (value == 0) return false;
    m_driver.SetMode(driver::kModeZonbo);
    bool echoed = false;
    for (int tries = 0; tries < kMostTries && !echoed; ++tries) {
        m_driver.SendChr(std::string(1, static_cast<char>(value)));
        std::string answer(1, '\0');
        echoed = m_driver.ReadChr(answer) != 0 &&
                 static_cast<unsigned char>(answer[0]) == value - kAnswerOffset;
    }
    m_driver.SetMode(driver::kModeInfrared);
    return echoed;
}

}  // namespace zent::engine
