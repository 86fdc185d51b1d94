// A serial port in use by the serial back end: the device, its modem lines, the log of its
// carrier-detect edges and the thread that fills it.
#pragma once

#include <memory>
#include <string>

#include "CarrierWatcher.h"
#include "EdgeLog.h"
#include "zent/linux/tty/SerialPort.h"
#include "zent/linux/tty/TtyKavrin.h"

namespace zent::linux_driver {

struct TtyPort {
    std::int32_t Number = 0;
    std::string Name;  // "COM 3 (/dev/ttyUSB0)"
    std::unique_ptr<SerialPort> Port;
    std::unique_ptr<ModemControl> Lines;
    EdgeLog Log;
    std::unique_ptr<CarrierWatcher> Watcher;  // last: stopped before the rest goes
};

}  // namespace zent::linux_driver
