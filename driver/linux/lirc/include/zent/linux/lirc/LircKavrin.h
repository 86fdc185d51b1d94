// The kernel-infrared back end: a LIRC character device (/dev/lirc0 and the like). Received
// pulse and space durations (mode2) become the same samples as the serial back end's, at the
// shared sample-period model; IRSend writes the slot pattern as pulse and space durations
// with the carrier frequency set where the device allows it.
//
// Ports, modem lines and the Zonbo exchange do not exist here: those calls answer 0 ("no such
// interface") and change nothing. DCD reads the receiver as a standard DCD receiver would:
// 0 when the device has just reported signal, 1 when idle; the N captures are the same as the
// others (the kernel has already turned the receiver's level into pulses).
//
// The kernel reports a pulse once it has ended, so the line check learns of a signal late.
// The check keeps what it read, and the IRMonitor that follows takes that signal's burst by
// the drivers' shared rule (zent/driver/MonitorWindow.h), as a serial receiver's does. Words found
// at a check that comes long after the previous look at the device are of a signal long gone
// and are dropped.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zent/driver/Sampling.h"
#include "zent/linux/common/LinuxKavrin.h"
#include "zent/linux/common/Mode2.h"

namespace zent::linux_driver {

// The ioctl side of a LIRC device; results are 0 or an errno value.
class LircControl {
public:
    virtual ~LircControl() = default;
    virtual int Features(std::uint32_t& features) = 0;      // LIRC_GET_FEATURES
    virtual int SetReceiveMode(std::uint32_t mode) = 0;     // LIRC_SET_REC_MODE
    virtual int SetSendMode(std::uint32_t mode) = 0;        // LIRC_SET_SEND_MODE
    virtual int SetSendCarrier(std::uint32_t hertz) = 0;    // LIRC_SET_SEND_CARRIER
};

std::unique_ptr<LircControl> MakeIoctlLircControl(int fd);

struct LircOptions {
    std::int64_t RecordTimeoutMicros = 5'000'000;  // how long IRRecord waits for a pulse
    std::int64_t QuietMicros = 200'000;            // no word this long ends a recording
    // A pulse is reported when it ends: a capture waits this long past its window for the
    // words that cover it.
    std::int64_t GraceMicros = 25'000;
    std::uint32_t CarrierHz = 38'000;
    int WriteTimeoutMs = 2000;  // how long IRSend waits for the device to take more data
};

class LircKavrin : public LinuxKavrin {
public:
    // Opens the device; throws DriverUnavailable when it is missing, cannot be opened, or is
    // not an infrared device that receives mode2 or sends pulses.
    static std::unique_ptr<LircKavrin> Open(const std::string& path, LircOptions options = {});
    // Takes over an open descriptor (closed by the destructor) and its control, as Open does
    // after opening; throws DriverUnavailable in the same cases.
    LircKavrin(std::string path, int fd, std::unique_ptr<LircControl> control,
               LircOptions options = {});
    ~LircKavrin() override;
    LircKavrin(const LircKavrin&) = delete;
    LircKavrin& operator=(const LircKavrin&) = delete;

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

private:
    std::int32_t Monitor(std::string& buffer, std::int32_t procDelay);
    std::int16_t Record(std::string& buffer, std::int32_t procDelay, std::int32_t length);
    bool WriteDurations(const std::vector<std::int32_t>& durations);
    bool Usable(const char* call);
    void CaptureEnded(const std::string& failure);

    std::string m_path;
    int m_fd = -1;
    std::unique_ptr<LircControl> m_control;
    LircOptions m_options;
    std::uint32_t m_features = 0;
    driver::SamplingModel m_sampling;
    bool m_gone = false;
    std::optional<Mode2Timeline> m_justRead;   // what the latest line check read
    std::optional<std::int64_t> m_lastLook;    // when the device was last read
    // Where the last monitor capture ended: the next one never reaches back before it.
    std::int64_t m_lastMonitorEnd = std::numeric_limits<std::int64_t>::min();
};

}  // namespace zent::linux_driver
