// The serial-port back end: COM n is a device file (see PortMap), set up raw, without
// becoming the controlling terminal and never blocking on carrier.
//
// - Lines: RTS and DTR set the modem lines; TXD on holds TxD by a break condition; DCD reads
//   carrier detect.
// - Zonbo byte exchange over the data lines at 9600 baud, 8 data bits, no parity, 1 stop bit;
//   ReadChr waits up to a short answer time.
// - Receiving: while a port is open, a watcher thread times every edge of the DCD line on the
//   monotonic clock as the kernel's wait for a modem-line change returns. A capture turns the
//   edges into samples at the shared sample-period model; the standard receiver's line is low
//   while a mark is received, the IRMouse receiver's (the N variants) high. A monitor capture
//   takes the burst under way by the drivers' shared rule (zent/driver/MonitorWindow.h); a
//   recording ends after its byte count or once the line has been idle for the quiet time.
//   The bytes after a capture's end are 0.
// - Transmitting: IRSend switches DTR (line 0) or TxD (line 1) at absolute slot deadlines on
//   the monotonic clock, for a transmitter that makes its own carrier.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "zent/driver/Sampling.h"
#include "zent/linux/common/LinuxKavrin.h"
#include "zent/linux/tty/ModemControl.h"
#include "zent/linux/tty/PortMap.h"

namespace zent::linux_driver {

struct TtyOptions {
    std::int64_t RecordTimeoutMicros = 5'000'000;  // how long IRRecord waits for a mark
    std::int64_t QuietMicros = 200'000;            // an idle line this long ends a recording
    std::int32_t AnswerTimeoutMs = 50;             // how long ReadChr waits for a byte
    // The last part of each wait for a slot deadline is spent reading the clock rather than
    // sleeping: a sleep alone wakes tens to hundreds of microseconds late on a busy machine,
    // which is a good part of a slot. Costs that much processor time per switch.
    std::int64_t SpinMicros = 50;
};

// How the switches of the latest IRSend met their deadlines (actual - deadline).
struct SendTiming {
    std::int64_t Switches = 0;
    double MeanLateMicros = 0;
    std::int64_t WorstLateMicros = 0;
};

struct TtyPort;

using ModemControlFactory = std::function<std::unique_ptr<ModemControl>(int fd)>;

class TtyKavrin : public LinuxKavrin {
public:
    explicit TtyKavrin(PortMap ports, TtyOptions options = {},
                       ModemControlFactory lines = MakeIoctlModemControl);
    ~TtyKavrin() override;
    TtyKavrin(const TtyKavrin&) = delete;
    TtyKavrin& operator=(const TtyKavrin&) = delete;

    std::int32_t PortInUse() const;  // 0 = none
    SendTiming LastSendTiming() const;

    // Success is 1 (IRRecord: non-zero). Without an open port the line, Zonbo and capture
    // calls give 0 and LastError says so; bad arguments give 0 as with the simulated driver.
    std::int32_t OpenCom(std::int32_t port) override;
    std::int32_t JustOpenCom(std::int32_t port) override;
    std::int32_t CloseCom() override;
    std::int32_t SetMode(std::int32_t mode) override;
    std::int32_t SendChr(const std::string& buffer) override;
    std::int32_t ReadChr(std::string& buffer) override;
    std::int32_t CheckZone(std::int32_t answer) override;
    std::int32_t IRSend(const std::string& bytes, std::int32_t byteCount, std::int32_t slotMicros,
                        std::int32_t line) override;
    std::int16_t IRRecord(std::string& buffer, std::int32_t procDelay, std::int32_t length) override;
    std::int16_t IRRecordN(std::string& buffer, std::int32_t procDelay, std::int32_t length) override;
    std::int32_t IRMonitor(std::string& buffer, std::int32_t procDelay) override;
    std::int32_t IRMonitorN(std::string& buffer, std::int32_t procDelay) override;
    std::int32_t RTS(std::int32_t state) override;
    std::int32_t TXD(std::int32_t state) override;
    std::int32_t DTR(std::int32_t state) override;
    std::int32_t DCD() override;

    // Why the latest OpenCom failed; empty once one succeeded.
    std::string OpenProblem() const override;

private:
    std::int32_t FailOpen(std::string why);
    std::int32_t SetModemLine(int bit, std::int32_t state, const char* name);
    std::int32_t Monitor(std::string& buffer, std::int32_t procDelay, bool carrierWhenHigh);
    std::int16_t Record(std::string& buffer, std::int32_t procDelay, std::int32_t length,
                        bool carrierWhenHigh);
    bool SwitchTransmitter(bool txd, bool on);
    // The open port, or null after saying in LastError that none is open or that it broke.
    TtyPort* UsablePort(const char* call);
    std::string PortName(std::int32_t port) const;

    PortMap m_ports;
    TtyOptions m_options;
    ModemControlFactory m_makeLines;
    driver::SamplingModel m_sampling;
    std::int32_t m_mode = driver::kModeInfrared;
    SendTiming m_lastSend;
    std::unique_ptr<TtyPort> m_port;
    std::string m_openProblem;  // set and read on the caller's thread, as OpenCom is
    // Where the last monitor capture ended: the next one never reaches back before it.
    std::int64_t m_lastMonitorEnd = std::numeric_limits<std::int64_t>::min();
};

}  // namespace zent::linux_driver
