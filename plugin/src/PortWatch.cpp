/*
 * Notes the port state around the driver's open and close calls.
 */
#include "zent/plugin/PortWatch.h"

namespace zent::plugin {

std::int32_t PortWatch::OpenCom(std::int32_t port) {
    const std::int32_t result = m_driver.OpenCom(port);
    m_portOpen = result == 1;
    return result;
}

std::int32_t PortWatch::CloseCom() {
    // Cleared before the call, so it holds whatever the driver returns.
    m_portOpen = false;
    return m_driver.CloseCom();
}

}  // namespace zent::plugin
