// The serial back end's ports, driver mode and modem lines.
#include <sys/ioctl.h>

#include "zent/linux/common/SystemError.h"
#include "TtyPort.h"

namespace zent::linux_driver {

// Keeps at most one serial port open in m_port and runs the line calls through it. OpenCom builds
// a complete TtyPort before it replaces the old one, so a failed open of another device path
// leaves the port in use as it was. RTS, DTR, TXD and DCD first ask UsablePort, which turns a
// missing or vanished port into an error text. The three setters then answer 0 on failure with the
// reason in SetLastError, while DCD answers its idle level.
TtyKavrin::TtyKavrin(PortMap ports, TtyOptions options, ModemControlFactory lines)
    : m_ports(std::move(ports)), m_options(options), m_makeLines(std::move(lines)) {}

// Defined here because destroying m_port needs TtyPort as a complete type.
TtyKavrin::~TtyKavrin() = default;

std::string TtyKavrin::PortName(std::int32_t port) const {
    return "COM " + std::to_string(port) + " (" + m_ports.DevicePath(port) + ")";
}

std::int32_t TtyKavrin::PortInUse() const { return m_port ? m_port->Number : 0; }

// IRSend stores this after its slot loop, even when a switch failed; a send refused before the
// loop leaves the earlier figures.
SendTiming TtyKavrin::LastSendTiming() const { return m_lastSend; }

// The pointer still belongs to m_port and is valid until OpenCom or CloseCom replaces or drops it.
// A vanished port stays in m_port, so calls keep failing with its name until it is closed or
// another open succeeds.
TtyPort* TtyKavrin::UsablePort(const char* call) {
    if (!m_port) {
        SetLastError(std::string(call) + ": no serial port is open");
        return nullptr;
    }
    if (m_port->Port->Vanished()) {
        SetLastError(m_port->Name + " went away");
        return nullptr;
    }
    return m_port.get();
}

std::int32_t TtyKavrin::OpenCom(std::int32_t port) {
    const std::string path = m_ports.DevicePath(port);
    if (path.empty()) return FailOpen("COM " + std::to_string(port) + " does not exist: ports are COM 1 to COM 30");
    // Opening the port in use again keeps its edge log and watcher; a vanished one falls through
    // and is opened anew.
    if (m_port && m_port->Number == port && !m_port->Port->Vanished()) {
        m_openProblem.clear();
        return 1;
    }
    // The port in use is given up first: a port map may name one device twice.
    if (m_port && m_ports.DevicePath(m_port->Number) == path) m_port.reset();
    std::string why;
    std::unique_ptr<SerialPort> serial = SerialPort::Open(path, why);
    if (!serial) return FailOpen("cannot open " + PortName(port) + ": " + why);
    auto opened = std::make_unique<TtyPort>();
    opened->Number = port;
    opened->Name = PortName(port);
    // The descriptor has to be taken before the next line moves serial away and leaves it null.
    opened->Lines = m_makeLines(serial->Fd());
    opened->Port = std::move(serial);
    int bits = 0;
    // This read is both the test for modem lines and the source of the log's starting level. An
    // error does not fail the open.
    if (const int error = opened->Lines->GetLines(bits); error != 0) {
        // The data lines still serve the Zonbo exchange; the captures say why they cannot run.
        opened->Log.Fail(opened->Name + " has no modem lines: " + ErrnoText(error));
    } else {
        // The log gets its starting level before the watcher exists, so the first logged edge has
        // a known level to change from.
        opened->Log.Start((bits & TIOCM_CD) != 0);
        opened->Watcher = std::make_unique<CarrierWatcher>(*opened->Lines, opened->Log, opened->Name);
    }
    // Only the pointer moves, so the Log and Lines given to the watcher keep their addresses. A
    // previous port on another path is destroyed here, once the new one is complete.
    m_port = std::move(opened);
    m_openProblem.clear();
    return 1;
}

// The reason is kept twice: m_openProblem survives later errors from other calls and is cleared
// only by a successful OpenCom. The copy comes first because why is then moved from.
std::int32_t TtyKavrin::FailOpen(std::string why) {
    m_openProblem = why;
    SetLastError(std::move(why));
    return 0;
}

std::string TtyKavrin::OpenProblem() const { return m_openProblem; }

std::int32_t TtyKavrin::JustOpenCom(std::int32_t port) {
    if (m_port && m_port->Number == port) return 1;
    const std::string path = m_ports.DevicePath(port);
    if (path.empty()) return 0;
    // A port is there when it opens and takes its settings as OpenCom would set it up.
    std::string why;
    // The probe's SerialPort is a temporary, closed again before the call returns; m_port and the
    // error texts stay as they were.
    return SerialPort::Open(path, why) ? 1 : 0;
}

// Does not go through UsablePort, so a vanished port can be released too.
std::int32_t TtyKavrin::CloseCom() {
    if (!m_port) return 0;
    m_port.reset();
    return 1;
}

std::int32_t TtyKavrin::SetMode(std::int32_t mode) {
    if (mode != driver::kModeInfrared && mode != driver::kModeZonbo) return 0;
    // The mode is kept whether or not a port is open, and opening or closing a port does not reset
    // it.
    m_mode = mode;
    // Whatever came in before the exchange is no answer to it.
    if (mode == driver::kModeZonbo && m_port) m_port->Port->DiscardInput();
    return 1;
}

// SetLines takes the whole set of bits, so the present ones are read first to leave the other
// lines alone. With RTS and DTR both on, bits hold 0x006; switching off RTS (0x004) writes 0x002
// and DTR stays on. Any state other than kOff means on.
std::int32_t TtyKavrin::SetModemLine(int bit, std::int32_t state, const char* name) {
    TtyPort* port = UsablePort(name);
    if (port == nullptr) return 0;
    int bits = 0;
    int error = port->Lines->GetLines(bits);
    if (error == 0) {
        bits = state != driver::kOff ? bits | bit : bits & ~bit;
        error = port->Lines->SetLines(bits);
    }
    if (error != 0) {
        SetLastError(port->Name + ": " + name + " cannot be set: " + ErrnoText(error));
        return 0;
    }
    return 1;
}

std::int32_t TtyKavrin::RTS(std::int32_t state) { return SetModemLine(TIOCM_RTS, state, "RTS"); }

std::int32_t TtyKavrin::DTR(std::int32_t state) { return SetModemLine(TIOCM_DTR, state, "DTR"); }

std::int32_t TtyKavrin::TXD(std::int32_t state) {
    TtyPort* port = UsablePort("TXD");
    if (port == nullptr) return 0;
    // TxD is a data line without a modem bit of its own; a break condition is what holds it at a
    // steady level.
    if (const int error = port->Lines->SetBreak(state != driver::kOff); error != 0) {
        SetLastError(port->Name + ": TxD cannot be held: " + ErrnoText(error));
        return 0;
    }
    return 1;
}

std::int32_t TtyKavrin::DCD() {
    // A line that cannot be read counts as the standard receiver's idle level.
    constexpr std::int32_t kUnread = 1;
    TtyPort* port = UsablePort("DCD");
    if (port == nullptr) return kUnread;
    int bits = 0;
    if (const int error = port->Lines->GetLines(bits); error != 0) {
        SetLastError(port->Name + ": DCD cannot be read: " + ErrnoText(error));
        return kUnread;
    }
    return (bits & TIOCM_CD) != 0 ? 1 : 0;
}

}  // namespace zent::linux_driver
