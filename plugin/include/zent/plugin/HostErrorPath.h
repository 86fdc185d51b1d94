// How a control reports a failure caught at a member the host called: a fresh HalvaneError
// (the procedure, the control's module name, the time "dd-mmm-yyyy hh:mm:ss", the failure's
// number and text, no detail) becomes the control's last error and is raised through the
// control's error event with blnStopping false.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "zent/host/ErrorTime.h"
#include "zent/host/HalvaneTypes.h"

namespace zent::plugin {

class HostErrorPath {
public:
    // raise is the control's error event (TriggerInputErrorCondition or
    // TriggerOutputErrorCondition); what it throws is swallowed.
    using RaiseError = std::function<void(host::HalvaneError& objErr, bool& blnStopping)>;

    HostErrorPath(std::string moduleName, RaiseError raise, host::Clock clock = host::LocalNow);

    // The last error: none until Blank() or the first failure.
    std::shared_ptr<host::HalvaneError> LastError() const { return m_lastError; }
    // A blank error becomes the last one (the initialise members do this).
    void Blank();
    // Drops the last error.
    void Release() { m_lastError.reset(); }
    // Reports the failure as described above.
    void Report(const std::exception& failure, const std::string& procedure);
    // Raises an error made elsewhere (the event collection's) unchanged, with blnStopping false.
    void Forward(host::HalvaneError& objErr) const;

private:
    std::string m_moduleName;
    RaiseError m_raise;
    host::Clock m_clock;
    std::shared_ptr<host::HalvaneError> m_lastError;
};

}  // namespace zent::plugin
