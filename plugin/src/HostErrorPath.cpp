/*
 * Turns a caught exception into the control's last error and hands it to the raise callback.
 * Report stores the error before it calls Forward, so a handler that asks for LastError already
 * gets the new one.
 */
#include "zent/plugin/HostErrorPath.h"

#include "zent/host/Failure.h"

namespace zent::plugin {

HostErrorPath::HostErrorPath(std::string moduleName, RaiseError raise, host::Clock clock)
    : m_moduleName(std::move(moduleName)), m_raise(std::move(raise)), m_clock(std::move(clock)) {}

void HostErrorPath::Blank() { m_lastError = std::make_shared<host::HalvaneError>(); }

void HostErrorPath::Report(const std::exception& failure, const std::string& procedure) {
    m_lastError = std::make_shared<host::HalvaneError>(
        host::ErrorFromFailure(failure, procedure, m_moduleName, m_clock()));
    Forward(*m_lastError);
}

void HostErrorPath::Forward(host::HalvaneError& objErr) const {
    // What the handler writes here is dropped.
    bool blnStopping = false;
    try {
        if (m_raise) m_raise(objErr, blnStopping);
    } catch (...) {
        // The host's handler must not throw back through the control.
    }
}

}  // namespace zent::plugin
