// One serial port opened and set up for the interface: raw 8-bit data at the Zonbo speed, no
// controlling terminal, carrier ignored (CLOCAL), no flow control, reads and writes that never
// block, and exclusive use while it is open.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "zent/linux/common/FileDescriptor.h"

namespace zent::linux_driver {

class SerialPort {
public:
    // The port set up, or null with the reason in `why` ("... is not a serial port").
    static std::unique_ptr<SerialPort> Open(const std::string& path, std::string& why);

    int Fd() const { return m_fd.Get(); }
    // Sends one byte, waiting up to timeoutMs for room; false with the reason in `why`.
    bool WriteByte(std::uint8_t byte, int timeoutMs, std::string& why);
    // The next received byte, waiting up to timeoutMs; none on timeout or failure (`why`).
    std::optional<std::uint8_t> ReadByte(int timeoutMs, std::string& why);
    // Drops bytes received and not yet read.
    void DiscardInput();
    // The port has hung up or failed (a USB adapter pulled out, the far end of a
    // pseudo-terminal closed).
    bool Vanished() const;

private:
    explicit SerialPort(FileDescriptor fd) : m_fd(std::move(fd)) {}
    FileDescriptor m_fd;
};

}  // namespace zent::linux_driver
