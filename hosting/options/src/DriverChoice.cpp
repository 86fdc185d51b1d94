/*
 * Turns the --driver text into an owned driver plus a typed pointer to the same object. "sim" is
 * built directly; other text goes through the parser, then the port map, then construction.
 * Failures along that way that the code recognises become std::invalid_argument naming the option.
 */
#include "zent/hosting/options/DriverChoice.h"

#include <stdexcept>

#include "zent/linux/LinuxDriver.h"
#include "zent/sim/SimKavrin.h"

namespace zent::hosting {
namespace {

ChosenDriver SimulatedDriver() {
    auto sim = std::make_unique<sim::SimKavrin>();
    sim->SetRealTime(true);
    sim->SetLoopback(true);
    ChosenDriver chosen;
    // Taken before the move, which leaves sim empty. Driver owns the object, so Sim is valid only
    // while Driver holds it.
    chosen.Sim = sim.get();
    chosen.Driver = std::move(sim);
    return chosen;
}

linux_driver::PortMap ReadPortMap(const std::filesystem::path& file) {
    const linux_driver::PortMapParse parsed = linux_driver::ReadPortMapFile(file.string());
    if (!parsed.Ok) throw std::invalid_argument("--port-map " + file.string() + ": " + parsed.Error);
    return parsed.Map;
}

}  // namespace

ChosenDriver MakeDriver(const std::string& choice, const std::optional<std::filesystem::path>& portMapFile) {
    if (choice == "sim") return SimulatedDriver();
    const linux_driver::DriverChoiceParse parsed = linux_driver::ParseDriverChoice(choice);
    if (!parsed.Ok) throw std::invalid_argument("--driver " + choice + ": " + parsed.Error + ", or sim");
    // A named map is read whichever parsed driver was chosen, so a bad file also stops a lirc
    // choice.
    const linux_driver::PortMap ports = portMapFile ? ReadPortMap(*portMapFile) : linux_driver::PortMap{};
    try {
        ChosenDriver chosen;
        std::unique_ptr<linux_driver::LinuxKavrin> hardware = linux_driver::MakeLinuxDriver(parsed.Choice, ports);
        chosen.Hardware = hardware.get();
        chosen.Driver = std::move(hardware);
        return chosen;
    } catch (const linux_driver::DriverUnavailable& e) {
        throw std::invalid_argument("--driver " + choice + ": " + e.what());
    }
}

}  // namespace zent::hosting
