// Serial ports, driver mode and modem lines of the simulated interface.
#include "SimState.h"

namespace zent::sim {

// Takes the lock itself, so callers must not hold it. The log keeps the raw state while the line
// only becomes on or off: any value but kOff raises it.
std::int32_t SimKavrin::State::SetLine(const char* name, bool ModemLines::*line,
                                      std::int32_t state) {
    std::lock_guard lock(Mutex);
    Log(name, state);
    Lines.*line = state != driver::kOff;
    return 1;
}

void SimKavrin::SetPortPresent(std::int32_t port, bool present) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Ports.SetPresent(port, present);
}

void SimKavrin::SetPortFailures(std::int32_t port, std::int32_t failingOpens) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Ports.SetFailures(port, failingOpens);
}

std::int32_t SimKavrin::PortInUse() const {
    std::lock_guard lock(m_state->Mutex);
    return m_state->Ports.InUse();
}

// Hands out a copy, oldest call first, that later calls cannot change. Log drops the oldest entry
// once kLineLogCapacity is reached.
std::vector<LineCall> SimKavrin::LineLog() const {
    std::lock_guard lock(m_state->Mutex);
    return {m_state->LineLog.begin(), m_state->LineLog.end()};
}

void SimKavrin::ClearLineLog() {
    std::lock_guard lock(m_state->Mutex);
    m_state->LineLog.clear();
}

std::int32_t SimKavrin::Mode() const {
    std::lock_guard lock(m_state->Mutex);
    return m_state->Mode;
}

ModemLines SimKavrin::Lines() const {
    std::lock_guard lock(m_state->Mutex);
    return m_state->Lines;
}

// Logged before the attempt, so opens that fail show in the log too.
std::int32_t SimKavrin::OpenCom(std::int32_t port) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Log("OpenCom", port);
    return m_state->Ports.Open(port);
}

// Asks the port bank only whether the port exists and requests no open; the log tells the two
// calls apart by name.
std::int32_t SimKavrin::JustOpenCom(std::int32_t port) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Log("JustOpenCom", port);
    return m_state->Ports.Exists(port);
}

std::int32_t SimKavrin::CloseCom() {
    std::lock_guard lock(m_state->Mutex);
    m_state->Log("CloseCom", 0);
    return m_state->Ports.Close();
}

// An unknown mode is logged but refused, and the former one stays. SendChr passes the mode on with
// each byte, and the Zonbo interface prepares answers only in kModeZonbo.
std::int32_t SimKavrin::SetMode(std::int32_t mode) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Log("SetMode", mode);
    if (mode != driver::kModeInfrared && mode != driver::kModeZonbo) return 0;
    m_state->Mode = mode;
    return 1;
}

std::int32_t SimKavrin::RTS(std::int32_t state) {
    return m_state->SetLine("RTS", &ModemLines::Rts, state);
}

std::int32_t SimKavrin::TXD(std::int32_t state) {
    return m_state->SetLine("TXD", &ModemLines::Txd, state);
}

std::int32_t SimKavrin::DTR(std::int32_t state) {
    return m_state->SetLine("DTR", &ModemLines::Dtr, state);
}

// A StandardDcd receiver pulls the line low during a carrier, so a mark reads 0 and silence 1;
// other kinds read the opposite. The log gets the level returned, as there is no argument. Reading
// takes no virtual time, so a polling loop must let time pass by other calls to see a change.
std::int32_t SimKavrin::DCD() {
    std::lock_guard lock(m_state->Mutex);
    const bool carrier = m_state->Air.CarrierAt(static_cast<double>(m_state->Clock.Now()));
    const bool high = m_state->Receiver == ReceiverKind::StandardDcd ? !carrier : carrier;
    const std::int32_t level = high ? 1 : 0;
    m_state->Log("DCD", level);
    return level;
}

}  // namespace zent::sim
