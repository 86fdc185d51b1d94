// The driver the host hands both plug-ins, chosen by --driver:
//   "sim"               the simulated interface, in real time, looping what is sent back
//   "tty"               a serial receiver and transmitter (COM n through the port map)
//   "lirc[:DEVICE]"     a kernel infrared device, /dev/lirc0 unless named
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "zent/driver/Kavrin.h"
namespace zent::sim { class SimKavrin; }
namespace zent::linux_driver { class LinuxKavrin; }

namespace zent::hosting {

// The port map the host reads when --port-map names none, if it is there.
inline constexpr const char* kPortMapFileName = "ports.txt";

struct ChosenDriver {
    std::unique_ptr<driver::Kavrin> Driver;
    sim::SimKavrin* Sim = nullptr;                    // set when Driver is the simulated interface
    linux_driver::LinuxKavrin* Hardware = nullptr;    // set when Driver is real hardware
};

// Throws std::invalid_argument with the message for the person when the choice cannot be
// served: an unknown driver, a port map that cannot be read or is not right, a kernel
// infrared device that is missing or is none. A serial port is opened later, when a plug-in
// asks for it; the host reports then what went wrong (Hardware->OpenProblem()).
ChosenDriver MakeDriver(const std::string& choice,
                        const std::optional<std::filesystem::path>& portMapFile = std::nullopt);

}  // namespace zent::hosting
