// The Zonbo multi-zone interface on the serial line. In byte-exchange mode it echoes a zone
// selection byte with bit 6 cleared and answers "P" with the code of the zone the last command
// came from. It can be told to stay silent or to answer wrongly for a number of bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zent::sim {

// The zone 1..8 that a selection byte names (bit 7 clear, bits 6 and 3 set, bits 5-4 the
// number of 1 bits in bits 2-0, which hold zone - 1); 0 for any other byte.
std::int32_t ZoneOfSelectionByte(std::uint8_t byte);

class ZonboInterface {
public:
    void SetAttached(bool attached) { m_attached = attached; }
    void SetSilentFor(std::int32_t tries);
    void SetWrongFor(std::int32_t tries);
    void SetReceivedZone(std::int32_t zone);

    // A byte the driver sent in the given driver mode; it replaces any unread answer.
    void Hear(std::uint8_t byte, std::int32_t mode);
    std::optional<std::uint8_t> TakeAnswer();
    const std::vector<std::uint8_t>& BytesSent() const { return m_bytesSent; }

private:
    std::optional<std::uint8_t> TrueAnswer(std::uint8_t byte) const;

    bool m_attached = true;
    std::int32_t m_silentLeft = 0;
    std::int32_t m_wrongLeft = 0;
    std::int32_t m_receivedZone = 0;
    std::optional<std::uint8_t> m_answer;
    std::vector<std::uint8_t> m_bytesSent;
};

}  // namespace zent::sim
