// Which device file is COM n. By default COM n is /dev/ttyS<n-1>; a port map names others,
// one line a port:
//
//     # a USB serial adapter carries the receiver
//     COM 3 = /dev/ttyUSB0
//     COM4=/dev/serial/by-id/usb-FTDI_FT232R-if00-port0
//
// "COM" in any letter case, the port number 1..30, "=", an absolute device path (the rest of
// the line, trimmed). Blank lines and lines starting with '#' are skipped. Each port may be
// named once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace zent::linux_driver {

struct PortMap {
    std::map<std::int32_t, std::string> Devices;

    // The device file of COM n; empty for a port outside 1..30.
    std::string DevicePath(std::int32_t port) const;
};

struct PortMapParse {
    bool Ok = false;
    PortMap Map;        // empty unless Ok
    std::string Error;  // why the text was refused, with its line number
};

PortMapParse ParsePortMap(std::string_view text);

// The port map in a file; refused as "cannot be read" when the file cannot be.
PortMapParse ReadPortMapFile(const std::string& path);

}  // namespace zent::linux_driver
