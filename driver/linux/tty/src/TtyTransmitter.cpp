// The serial back end's IRSend: the transmitter line switched at absolute slot deadlines.
#include <sys/ioctl.h>

#include "zent/linux/common/MonotonicClock.h"
#include "SlotDeadlines.h"
#include "zent/linux/common/SystemError.h"
#include "TtyPort.h"
#include "zent/driver/SlotPattern.h"

namespace zent::linux_driver {

namespace {

// Switches the transmitter line; the DTR bits are read once and kept, so that a switch is
// a single call.
class TransmitterSwitch {
public:
    TransmitterSwitch(ModemControl& lines, driver::TransmitterLine line)
        : m_lines(lines), m_line(line) {
        if (m_line == driver::TransmitterLine::Dtr) m_error = m_lines.GetLines(m_bits);
    }
    int Error() const { return m_error; }

    // After a failed switch: the line off if it can still be switched at all.
    void LeaveOff() {
        if (m_line == driver::TransmitterLine::Txd) {
            m_lines.SetBreak(false);
        } else {
            m_lines.SetLines(m_bits & ~TIOCM_DTR);
        }
    }

    bool Set(bool on) {
        if (m_error != 0) return false;
        if (m_line == driver::TransmitterLine::Txd) {
            m_error = m_lines.SetBreak(on);
        } else {
            m_bits = on ? m_bits | TIOCM_DTR : m_bits & ~TIOCM_DTR;
            m_error = m_lines.SetLines(m_bits);
        }
        return m_error == 0;
    }

private:
    ModemControl& m_lines;
    driver::TransmitterLine m_line;
    int m_bits = 0;
    int m_error = 0;
};

}  // namespace

std::int32_t TtyKavrin::IRSend(const std::string& bytes, std::int32_t byteCount,
                               std::int32_t slotMicros, std::int32_t line) {
    driver::TransmitterLine meant{};
    if (!driver::IsSendable(bytes.size(), byteCount, slotMicros, line) ||
        !driver::ReadTransmitterLine(line, meant)) {
        return 0;
    }
    TtyPort* port = UsablePort("IRSend");
    if (port == nullptr) return 0;
    const std::string slots = driver::SlotText(bytes, static_cast<std::size_t>(byteCount));

    TransmitterSwitch transmitter(*port->Lines, meant);
    SlotDeadlines deadlines(m_options.SpinMicros);
    const std::int64_t start = MonotonicMicros();
    bool on = false;
    for (std::size_t slot = 0; slot <= slots.size() && transmitter.Error() == 0; ++slot) {
        // After the last slot the line is off again.
        const bool wanted = slot < slots.size() && slots[slot] == '1';
        const std::int64_t deadline = start + static_cast<std::int64_t>(slot) * slotMicros;
        if (wanted == on) continue;
        deadlines.WaitUntil(deadline);
        if (!transmitter.Set(wanted)) break;
        deadlines.Met(deadline);
        on = wanted;
    }
    m_lastSend = deadlines.Timing();
    if (transmitter.Error() != 0) {
        transmitter.LeaveOff();
        SetLastError(port->Name + ": the transmitter line cannot be switched: " +
                     ErrnoText(transmitter.Error()));
        return 0;
    }
    // The call lasts as long as its slots, as the transmission does.
    deadlines.WaitUntil(start + static_cast<std::int64_t>(slots.size()) * slotMicros);
    return 1;
}

}  // namespace zent::linux_driver
