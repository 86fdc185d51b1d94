// The plug-in's one Data object. It belongs to the plug-in's own state (the control owns
// it), never to a global: the control assigns a new Data at each start-up, which releases
// and closes the previous one, and the event collection always reaches the current one.
#pragma once

#include <memory>

#include "zent/events/Data.h"

namespace zent::events {

struct modData {
    std::unique_ptr<Data> objData;
};

}  // namespace zent::events
