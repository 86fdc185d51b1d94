// The event collection raises its failures as TriggerInputErrorCondition; a control hands
// each on to the host unchanged, with blnStopping false, through its own error event.
#pragma once

#include "zent/host/EventSinks.h"
#include "zent/plugin/HostErrorPath.h"

namespace zent::plugin {

class CollectionErrorForwarder : public host::IInputEventSink {
public:
    explicit CollectionErrorForwarder(const HostErrorPath& errors) : m_errors(errors) {}
    void TriggerInputEvent(host::HalvaneEvent&) override {}
    void TriggerInputErrorCondition(host::HalvaneError& objErr, bool&) override {
        m_errors.Forward(objErr);
    }

private:
    const HostErrorPath& m_errors;
};

}  // namespace zent::plugin
