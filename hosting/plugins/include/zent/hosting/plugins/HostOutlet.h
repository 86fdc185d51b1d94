// An outlet that lives beside the plug-ins (a bridge to another system): the host makes it
// once the plug-ins run, with the event bus, the command service and a way to note things in
// the event log, and ends it (by destroying it) before the plug-ins end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "zent/hosting/plugins/CommandService.h"
#include "zent/hosting/bus/EventBus.h"

namespace zent::hosting {

class HostOutlet {
public:
    virtual ~HostOutlet() = default;
};

struct OutletPlace {
    EventBus& Bus;
    CommandService& Commands;
    // Any thread: a line in the event log.
    std::function<void(const std::string&)> Note;
};

// Makes the outlet and starts it; throws std::exception with the reason when it cannot.
using OutletMaker = std::function<std::unique_ptr<HostOutlet>(const OutletPlace&)>;

}  // namespace zent::hosting
