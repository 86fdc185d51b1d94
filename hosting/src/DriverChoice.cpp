#include "zent/hosting/DriverChoice.h"

#include <stdexcept>

#include "zent/sim/SimKavrin.h"

namespace zent::hosting {
namespace {

bool Names(const std::string& choice, const std::string& kind) {
    return choice == kind || choice.rfind(kind + ":", 0) == 0;
}

}  // namespace

ChosenDriver MakeDriver(const std::string& choice) {
    if (choice == "sim") {
        auto sim = std::make_unique<sim::SimKavrin>();
        sim->SetRealTime(true);
        sim->SetLoopback(true);
        ChosenDriver chosen;
        chosen.Sim = sim.get();
        chosen.Driver = std::move(sim);
        return chosen;
    }
    // The real hardware's driver plugs in here, made from the device named after the colon.
    if (Names(choice, "tty") || Names(choice, "lirc"))
        throw std::invalid_argument("--driver " + choice +
                                    ": real hardware is not supported by this host yet; "
                                    "use --driver sim (the simulated interface)");
    throw std::invalid_argument("--driver " + choice + ": unknown driver; use --driver sim");
}

}  // namespace zent::hosting
