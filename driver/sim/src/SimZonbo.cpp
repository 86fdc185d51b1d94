// Byte exchange with the Zonbo interface through the simulated serial line.
#include "SimState.h"
#include "zent/driver/ZonboAnswer.h"

namespace zent::sim {

void SimKavrin::SetZonboAttached(bool attached) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Zonbo.SetAttached(attached);
}

void SimKavrin::SetZonboSilentFor(std::int32_t tries) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Zonbo.SetSilentFor(tries);
}

void SimKavrin::SetZonboWrongFor(std::int32_t tries) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Zonbo.SetWrongFor(tries);
}

void SimKavrin::SetZonboReceivedZone(std::int32_t zone) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Zonbo.SetReceivedZone(zone);
}

// Returns a copy made under the lock, because the interface itself only lends a reference to its
// growing list.
std::vector<std::uint8_t> SimKavrin::ZonboBytesSent() const {
    std::lock_guard lock(m_state->Mutex);
    return m_state->Zonbo.BytesSent();
}

// Only the first byte is sent. The result is 1 even when the interface is detached or stays
// silent; the caller learns that from ReadChr returning 0.
std::int32_t SimKavrin::SendChr(const std::string& buffer) {
    if (buffer.empty()) return 0;
    std::lock_guard lock(m_state->Mutex);
    m_state->Zonbo.Hear(static_cast<std::uint8_t>(buffer[0]), m_state->Mode);
    return 1;
}

// Does not wait. The answer is used up by reading, so a second call returns 0 until another byte
// has drawn one. The buffer must already hold a byte; only its first is overwritten, and on 0 it
// is left untouched.
std::int32_t SimKavrin::ReadChr(std::string& buffer) {
    if (buffer.empty()) return 0;
    std::lock_guard lock(m_state->Mutex);
    const std::optional<std::uint8_t> answer = m_state->Zonbo.TakeAnswer();
    if (!answer) return 0;
    buffer[0] = static_cast<char>(*answer);
    return 1;
}

// Needs no lock, as it works from its argument alone.
std::int32_t SimKavrin::CheckZone(std::int32_t answer) { return driver::ZoneOfAnswer(answer); }

}  // namespace zent::sim
