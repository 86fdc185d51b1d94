// The byte exchange with the Zonbo interface over the serial port's data lines.
#include "TtyPort.h"
#include "zent/driver/ZonboAnswer.h"

namespace zent::linux_driver {

std::int32_t TtyKavrin::SendChr(const std::string& buffer) {
    if (buffer.empty()) return 0;
    TtyPort* port = UsablePort("SendChr");
    if (port == nullptr) return 0;
    // An answer not read by now belongs to an earlier byte.
    port->Port->DiscardInput();
    std::string why;
    if (!port->Port->WriteByte(static_cast<std::uint8_t>(buffer[0]), m_options.AnswerTimeoutMs, why)) {
        SetLastError(port->Name + ": cannot send a byte: " + why);
        return 0;
    }
    return 1;
}

std::int32_t TtyKavrin::ReadChr(std::string& buffer) {
    if (buffer.empty()) return 0;
    TtyPort* port = UsablePort("ReadChr");
    if (port == nullptr) return 0;
    std::string why;
    const std::optional<std::uint8_t> byte = port->Port->ReadByte(m_options.AnswerTimeoutMs, why);
    if (!byte) {
        if (!why.empty()) SetLastError(port->Name + ": cannot read a byte: " + why);
        return 0;
    }
    buffer[0] = static_cast<char>(*byte);
    return 1;
}

std::int32_t TtyKavrin::CheckZone(std::int32_t answer) { return driver::ZoneOfAnswer(answer); }

}  // namespace zent::linux_driver
