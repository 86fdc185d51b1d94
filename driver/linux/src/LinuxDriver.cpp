#include "zent/linux/LinuxDriver.h"

#include "zent/linux/tty/SerialPort.h"
#include "zent/linux/lirc/LircKavrin.h"
#include "zent/linux/tty/TtyKavrin.h"

namespace zent::linux_driver {

namespace {
constexpr std::string_view kLircPrefix = "lirc:";
}  // namespace

DriverChoiceParse ParseDriverChoice(std::string_view text) {
    DriverChoiceParse result;
    if (text == "tty") {
        result.Choice.Kind = DriverChoice::Backend::Tty;
    } else if (text == "lirc") {
        result.Choice.Kind = DriverChoice::Backend::Lirc;
    } else if (text.substr(0, kLircPrefix.size()) == kLircPrefix && text.size() > kLircPrefix.size()) {
        // "lirc:/dev/lirc1" gives the device "/dev/lirc1". A bare "lirc:" fails the size test
        // above and ends as an unknown driver, so the first character read below exists.
        result.Choice.Kind = DriverChoice::Backend::Lirc;
        result.Choice.LircDevice = std::string(text.substr(kLircPrefix.size()));
        if (result.Choice.LircDevice[0] != '/') {
            result.Error = "the infrared device must be an absolute path, as in lirc:/dev/lirc1";
            return result;
        }
    } else {
        result.Error = "unknown driver \"" + std::string(text) +
                       "\": choose tty, lirc or lirc:DEVICE (for example lirc:/dev/lirc1)";
        return result;
    }
    result.Ok = true;
    return result;
}

std::unique_ptr<LinuxKavrin> MakeLinuxDriver(const DriverChoice& choice, const PortMap& ports) {
    if (choice.Kind == DriverChoice::Backend::Lirc) return LircKavrin::Open(choice.LircDevice);
    return std::make_unique<TtyKavrin>(ports);
}

std::string SerialPortProblem(const PortMap& ports, std::int32_t port) {
    const std::string path = ports.DevicePath(port);
    if (path.empty()) return "COM " + std::to_string(port) + " does not exist: ports are COM 1 to COM 30";
    std::string why;
    // The result is not kept: the open is only a trial, and why is used only when it fails.
    if (SerialPort::Open(path, why)) return {};
    return "cannot open COM " + std::to_string(port) + " (" + path + "): " + why;
}

}  // namespace zent::linux_driver
