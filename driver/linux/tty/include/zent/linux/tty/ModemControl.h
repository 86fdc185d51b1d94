// The modem-line calls of a serial port, behind a thin seam: the real side is the kernel's
// ioctls on the open port (TIOCMGET, TIOCMSET, TIOCSBRK/TIOCCBRK, TIOCMIWAIT); a test side can
// record what is set and replay carrier-detect edges. Results are 0 or an errno value.
#pragma once

#include <cstdint>
#include <memory>

namespace zent::linux_driver {

// The carrier-detect input changed: when (monotonic microseconds) and to which level.
struct CarrierChange {
    std::int64_t Micros = 0;
    bool DcdHigh = false;
};

struct CarrierWait {
    enum class End { Changed, Interrupted, Failed };
    End How = End::Failed;
    CarrierChange Change;  // when Changed
    int Error = 0;         // errno when Failed
};

class ModemControl {
public:
    virtual ~ModemControl() = default;

    // The TIOCM_* bits of the lines.
    virtual int GetLines(int& bits) = 0;
    virtual int SetLines(int bits) = 0;
    // On: the TxD line is held in the break condition.
    virtual int SetBreak(bool on) = 0;
    // Blocks until the carrier-detect input changes; one thread at a time.
    virtual CarrierWait WaitForCarrierChange() = 0;
    // Makes a thread blocked in WaitForCarrierChange return Interrupted; a wake that comes
    // before the thread blocks may be lost, so a caller repeats it until the thread is gone.
    virtual void InterruptWait() = 0;
};

// The kernel's modem-line ioctls on an open serial port (which stays owned by the caller).
// A wait is interrupted by a real-time signal with a handler that does nothing, installed
// once without SA_RESTART.
std::unique_ptr<ModemControl> MakeIoctlModemControl(int fd);

}  // namespace zent::linux_driver
