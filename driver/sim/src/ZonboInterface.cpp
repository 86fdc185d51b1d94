/*
 * Plays the far end of a serial byte exchange that holds at most one pending answer. Hear records
 * a byte, drops the old answer and prepares a new one, which TakeAnswer hands out once. The
 * settings for silence and wrong answers are countdowns that Hear uses up as bytes arrive.
 */
#include "ZonboInterface.h"

#include <algorithm>
#include <bit>

#include "zent/driver/Kavrin.h"
#include "zent/sim/SimKavrin.h"

namespace zent::sim {

namespace {
constexpr std::uint8_t kQueryByte = 'P';
constexpr std::uint8_t kSelectionEchoDrop = 64;  // the echo clears bit 6
constexpr std::uint8_t kGarble = 0x7F;           // a wrong answer differs in every low bit
constexpr std::int32_t kZoneCount = 8;
}  // namespace

// Zone 6 has zone bits 101, two of them set, so its byte is 0x6D; 0x5D carries a count of 1
// instead and gives 0.
std::int32_t ZoneOfSelectionByte(std::uint8_t byte) {
    const unsigned zoneBits = byte & 0x07u;
    const unsigned check = (byte >> 4) & 0x03u;
    const bool framed = (byte & 0x80u) == 0 && (byte & 0x40u) != 0 && (byte & 0x08u) != 0;
    if (!framed || check != static_cast<unsigned>(std::popcount(zoneBits))) return 0;
    return static_cast<std::int32_t>(zoneBits) + 1;
}

std::uint8_t ZonboZoneAnswer(std::int32_t zone) {
    const bool valid = zone >= 1 && zone <= kZoneCount;
    return static_cast<std::uint8_t>('0' + (valid ? zone : 0));
}

void ZonboInterface::SetSilentFor(std::int32_t tries) { m_silentLeft = std::max(tries, 0); }

void ZonboInterface::SetWrongFor(std::int32_t tries) { m_wrongLeft = std::max(tries, 0); }

void ZonboInterface::SetReceivedZone(std::int32_t zone) {
    m_receivedZone = zone >= 1 && zone <= kZoneCount ? zone : 0;
}

// The query byte 0x50 has bit 3 clear, so it can never pass for a selection byte. Subtracting 64
// clears bit 6 without a borrow because a valid selection has it set: 0x6D is echoed as 0x2D.
std::optional<std::uint8_t> ZonboInterface::TrueAnswer(std::uint8_t byte) const {
    if (byte == kQueryByte) return ZonboZoneAnswer(m_receivedZone);
    if (ZoneOfSelectionByte(byte) != 0) return static_cast<std::uint8_t>(byte - kSelectionEchoDrop);
    return std::nullopt;
}

// Bytes are recorded even when detached or in another mode, but they then use up no silent or
// wrong tries.
void ZonboInterface::Hear(std::uint8_t byte, std::int32_t mode) {
    m_bytesSent.push_back(byte);
    m_answer.reset();
    if (!m_attached || mode != driver::kModeZonbo) return;
    // Silent tries come before wrong ones when both are set.
    if (m_silentLeft > 0) {
        --m_silentLeft;
        return;
    }
    m_answer = TrueAnswer(byte);
    // Only a byte that has an answer uses up a wrong try, whereas a silent try is spent on any
    // byte.
    if (m_answer && m_wrongLeft > 0) {
        --m_wrongLeft;
        *m_answer ^= kGarble;
    }
}

std::optional<std::uint8_t> ZonboInterface::TakeAnswer() {
    std::optional<std::uint8_t> answer = m_answer;
    m_answer.reset();
    return answer;
}

}  // namespace zent::sim
