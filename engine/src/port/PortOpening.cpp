// Opening the configured COM port at a plug-in's start-up, with a short wait between tries
// (a port just released by another program may need a moment).
#include "zent/driver/Kavrin.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {

bool ZentMod::OpenComWithRetries(std::int16_t tries) {
    bool opened = false;
    for (std::int16_t attempt = 0; attempt < tries && !opened; ++attempt) {
        opened = m_driver.OpenCom(Settings.ComPort) == 1;
        if (!opened) m_driver.uDelay(kPortRetryWaitMicros);
    }
    return opened;
}

void ZentMod::SetIdleLines() {
    m_driver.RTS(driver::kOn);
    m_driver.TXD(driver::kOff);
}

}  // namespace zent::engine
