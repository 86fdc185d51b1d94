// The transmitter and the speaker: IRSend and SpeakBeep are logged; IRSend takes the time of
// its slots and, with loopback on, echoes its marks into the air.
#include <algorithm>

#include "SignalMarks.h"
#include "SimState.h"

namespace zent::sim {

std::vector<Transmission> SimKavrin::Transmissions() const {
    std::lock_guard lock(m_state->Mutex);
    return {m_state->Transmissions.begin(), m_state->Transmissions.end()};
}

SimKavrin::NumberedTransmissions SimKavrin::TransmissionsAfter(std::uint64_t after) const {
    std::lock_guard lock(m_state->Mutex);
    const auto& kept = m_state->Transmissions;
    NumberedTransmissions result;
    result.Total = m_state->TransmissionTotal;
    const std::uint64_t oldest = result.Total - kept.size() + 1;
    result.FirstNumber = std::max(oldest, after + 1);
    if (result.FirstNumber > result.Total) return result;
    result.Entries.assign(kept.begin() + static_cast<std::ptrdiff_t>(result.FirstNumber - oldest),
                          kept.end());
    return result;
}

std::vector<Beep> SimKavrin::Beeps() const {
    std::lock_guard lock(m_state->Mutex);
    return {m_state->Beeps.begin(), m_state->Beeps.end()};
}

void SimKavrin::SetLoopback(bool on) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Loopback = on;
}

std::int64_t SimKavrin::EchoDelayMicros(std::int64_t sendMicros) const {
    std::lock_guard lock(m_state->Mutex);
    return m_state->Loopback ? sendMicros : 0;
}

std::int32_t SimKavrin::IRSend(const std::string& bytes, std::int32_t byteCount,
                               std::int32_t slotMicros, std::int32_t line) {
    if (!driver::IsSendable(bytes.size(), byteCount, slotMicros, line)) return 0;
    const std::int64_t micros = std::int64_t{byteCount} * 8 * slotMicros;

    std::unique_lock lock(m_state->Mutex);
    Transmission sent{bytes.substr(0, static_cast<std::size_t>(byteCount)), byteCount,
                      slotMicros, line, m_state->Clock.Now()};
    if (m_state->Loopback) {
        // The echo comes as the transmission ends, like a repeater's: the host's one thread is
        // inside IRSend while it lasts, so a receiver polled on it could not catch it earlier.
        const std::size_t firstMark = SlotText(sent).find('1');
        if (firstMark != std::string::npos) {
            const std::int64_t start = sent.StartMicros + micros +
                                       static_cast<std::int64_t>(firstMark) * slotMicros;
            m_state->PutMarks(MarksFromDurations(MarkSpaceDurations(sent), start));
        }
    }
    m_state->KeepSent(std::move(sent));
    m_state->Elapse(lock, micros);
    return 1;
}

std::int32_t SimKavrin::SpeakBeep(std::int32_t frequencyHz, std::int32_t durationMs) {
    if (frequencyHz <= 0 || durationMs < 0) return 0;
    std::lock_guard lock(m_state->Mutex);
    m_state->KeepBeep({frequencyHz, durationMs});
    return 1;
}

}  // namespace zent::sim
