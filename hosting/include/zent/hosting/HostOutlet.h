// An outlet the host runs beside its web server (the lircd socket, the MQTT bridge). The
// front end names the outlets before the host starts; each is made once the host has started,
// from the host's event bus and command service, and ended (destroyed) when the host stops:
// after the UI thread stopped taking calls, so an outlet waiting for one is answered at once,
// and before the plug-ins end.
#pragma once

#include <functional>
#include <memory>

namespace zent::hosting {

class HostRuntime;

class HostOutlet {
public:
    virtual ~HostOutlet() = default;
};

// Makes the outlet for a started host; nullptr when it has nothing to serve (it says why on
// the host's bus). May throw; the host notes what it says and goes on without it.
using OutletMaker = std::function<std::unique_ptr<HostOutlet>(HostRuntime&)>;

}  // namespace zent::hosting
