// Choosing and creating the real-hardware driver.
//
//     "tty"               serial-port receiver and transmitter (COM n through the port map)
//     "lirc"              the kernel infrared device /dev/lirc0
//     "lirc:/dev/lirc1"   another kernel infrared device
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "zent/linux/common/LinuxKavrin.h"
#include "zent/linux/tty/PortMap.h"

namespace zent::linux_driver {

inline constexpr const char* kDefaultLircDevice = "/dev/lirc0";

struct DriverChoice {
    enum class Backend { Tty, Lirc };
    Backend Kind = Backend::Tty;
    std::string LircDevice = kDefaultLircDevice;
    bool operator==(const DriverChoice&) const = default;
};

struct DriverChoiceParse {
    bool Ok = false;
    DriverChoice Choice;
    std::string Error;
};

DriverChoiceParse ParseDriverChoice(std::string_view text);

// The serial back end opens its port when the plug-ins call OpenCom; the LIRC back end opens
// its device at once and throws DriverUnavailable when it is missing or is no infrared device.
std::unique_ptr<LinuxKavrin> MakeLinuxDriver(const DriverChoice& choice, const PortMap& ports = {});

// Why COM n cannot be opened and set up as OpenCom does it, or empty when it can: for the
// host to say so at start-up instead of leaving the plug-ins without a port.
std::string SerialPortProblem(const PortMap& ports, std::int32_t port);

}  // namespace zent::linux_driver
