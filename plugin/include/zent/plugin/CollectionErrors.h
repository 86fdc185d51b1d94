// The event collection raises its failures as TriggerInputErrorCondition; a control hands
// each on to the host unchanged, with blnStopping false, through its own error event. The
// input control also passes the collection's TriggerInputEvent on, unchanged, to its host.
#pragma once

#include "zent/host/EventSinks.h"
#include "zent/plugin/HostErrorPath.h"

namespace zent::plugin {

class CollectionErrorForwarder : public host::IInputEventSink {
public:
    explicit CollectionErrorForwarder(const HostErrorPath& errors,
                                      host::IInputEventSink* inputEvents = nullptr)
        : m_errors(errors), m_inputEvents(inputEvents) {}
    void TriggerInputEvent(host::HalvaneEvent& objInputEvent) override {
        if (m_inputEvents != nullptr) m_inputEvents->TriggerInputEvent(objInputEvent);
    }
    void TriggerInputErrorCondition(host::HalvaneError& objErr, bool&) override {
        m_errors.Forward(objErr);
    }

private:
    const HostErrorPath& m_errors;
    host::IInputEventSink* m_inputEvents;
};

}  // namespace zent::plugin
