/*
 * Asks the air once per bit and packs eight answers into each byte; the buffer is never grown.
 */
#include "SampleCapture.h"

namespace zent::sim {

void CaptureSamples(const InfraredAir& air, double startMicros, double periodMicros,
                    std::size_t byteCount, std::string& buffer, double untilMicros) {
    for (std::size_t byte = 0; byte < byteCount && byte < buffer.size(); ++byte) {
        unsigned value = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            // Worked out from the sample's index rather than summed, so rounding does not build
            // up: byte 1, bit 2 is sample 10.
            const double instant = startMicros + static_cast<double>(byte * 8 + bit) * periodMicros;
            if (instant < untilMicros && air.CarrierAt(instant)) value |= 0x80u >> bit;
        }
        buffer[byte] = static_cast<char>(value);
    }
}

}  // namespace zent::sim
