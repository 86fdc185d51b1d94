// The serial infrared driver: every operation the plug-ins call, under its own name.
// Numbers are 32-bit; "on" is -1 and "off" is 0. Buffers are bytes held in a std::string
// that the driver fills in place; its size is the buffer size the caller allotted.
#pragma once

#include <cstdint>
#include <string>

namespace zent::driver {

inline constexpr std::int32_t kOn = -1;
inline constexpr std::int32_t kOff = 0;

inline constexpr std::int32_t kModeInfrared = 1;
inline constexpr std::int32_t kModeZonbo = 2;

inline constexpr std::int32_t kFirstComPort = 1;
inline constexpr std::int32_t kLastComPort = 30;

class Kavrin {
public:
    virtual ~Kavrin();

    // 1 = port open and set up; the port of the last such call is the one in use.
    virtual std::int32_t OpenCom(std::int32_t port) = 0;
    // 1 = the port exists.
    virtual std::int32_t JustOpenCom(std::int32_t port) = 0;
    virtual std::int32_t CloseCom() = 0;
    // 1 = infrared work, 2 = byte exchange with the Zonbo interface.
    virtual std::int32_t SetMode(std::int32_t mode) = 0;

    // Sends the first byte of the buffer.
    virtual std::int32_t SendChr(const std::string& buffer) = 0;
    // Non-zero: a byte arrived and is in buffer[0]; 0: none.
    virtual std::int32_t ReadChr(std::string& buffer) = 0;
    // The zone 1..8 for the byte read after sending "P"; 0 or less: no zone.
    virtual std::int32_t CheckZone(std::int32_t answer) = 0;

    // Slots sent first byte first, high bit first, 1 = carrier on. line: 0 DTR, 1 TxD;
    // the IRMouse flag 8 may be added and is ignored.
    virtual std::int32_t IRSend(const std::string& bytes, std::int32_t byteCount,
                                std::int32_t slotMicros, std::int32_t line) = 0;

    // Waits for the first mark, then fills the buffer with receiver samples, 8 a byte, the
    // earliest in the top bit. 0 = nothing recorded.
    virtual std::int16_t IRRecord(std::string& buffer, std::int32_t procDelay,
                                  std::int32_t length) = 0;
    virtual std::int16_t IRRecordN(std::string& buffer, std::int32_t procDelay,
                                   std::int32_t length) = 0;
    // Fills the buffer with the samples from the present instant on.
    virtual std::int32_t IRMonitor(std::string& buffer, std::int32_t procDelay) = 0;
    virtual std::int32_t IRMonitorN(std::string& buffer, std::int32_t procDelay) = 0;

    virtual std::int32_t RTS(std::int32_t state) = 0;
    virtual std::int32_t TXD(std::int32_t state) = 0;
    virtual std::int32_t DTR(std::int32_t state) = 0;
    // Level of the DCD input, 1 or 0.
    virtual std::int32_t DCD() = 0;

    virtual std::int32_t uDelay(std::int32_t micros) = 0;
    virtual std::int32_t SpeakBeep(std::int32_t frequencyHz, std::int32_t durationMs) = 0;

    // The driver's own clock in microseconds, the one its captures and delays keep (a
    // simulated interface's virtual time); by default the monotonic clock.
    virtual std::int64_t NowMicros() const;

    // How long after an IRSend call began (it lasted sendMicros) a receiver beside the
    // transmitter starts to hear it: at once (0, the default) for a transmitter whose marks go
    // out while the call lasts; an interface that plays its transmissions back says when.
    virtual std::int64_t EchoDelayMicros(std::int64_t sendMicros) const;
};

}  // namespace zent::driver
