// The driver the host hands both plug-ins, chosen by --driver. Only the simulated interface
// is built in so far: a real serial port ("tty[:DEVICE]") or kernel infrared device
// ("lirc[:DEVICE]") is refused with a clear message until that driver joins the host.
#pragma once

#include <memory>
#include <string>

#include "zent/driver/Kavrin.h"
namespace zent::sim { class SimKavrin; }

namespace zent::hosting {

struct ChosenDriver {
    std::unique_ptr<driver::Kavrin> Driver;
    sim::SimKavrin* Sim = nullptr;  // set when Driver is the simulated interface
};

// Throws std::invalid_argument with the message for the person when the choice cannot be
// served. The simulated interface follows real time and loops what is sent back into the
// air, so that what OutputZent sends, InputZent receives.
ChosenDriver MakeDriver(const std::string& choice);

}  // namespace zent::hosting
