// The controls' own events towards their container. The host's handler runs before the
// raise returns; blnStopping is always passed as false.
#pragma once

#include "zent/host/HalvaneTypes.h"

namespace zent::host {

class IInputEventSink {
public:
    virtual ~IInputEventSink();
    virtual void TriggerInputEvent(HalvaneEvent& objInputEvent) = 0;
    virtual void TriggerInputErrorCondition(HalvaneError& objErr, bool& blnStopping) = 0;
};

class IOutputEventSink {
public:
    virtual ~IOutputEventSink();
    virtual void TriggerOutputEvent(HalvaneEvent& objInputEvent) = 0;
    virtual void TriggerOutputErrorCondition(HalvaneError& objErr, bool& blnStopping) = 0;
};

}  // namespace zent::host
