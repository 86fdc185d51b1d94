// The driver calls of a capture, for each kind of receiver: the standard receiver on the DCD
// input, or the IRMouse receiver, whose line is inverted and which is powered from TxD/RTS
// (and DTR while recording).
#include "zent/driver/Kavrin.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

using driver::kOff;
using driver::kOn;

bool IRMouseReceiverIn(const GeneralSettings& settings) {
    return SplitInterfaceType(settings.InterfaceType).IRMouseReceiver;
}

}  // namespace

bool ZentMod::ReceiverIdle() {
    const std::int32_t idleLevel = IRMouseReceiverIn(Settings) ? 0 : 1;
    return m_driver.DCD() == idleLevel;
}

std::string ZentMod::CaptureMonitorSamples() {
    std::string capture(kMonitorCaptureBytes, '\0');
    if (IRMouseReceiverIn(Settings)) {
        m_driver.TXD(kOff);
        m_driver.RTS(kOn);
        m_driver.IRMonitorN(capture, Settings.ProcDelay);
    } else {
        m_driver.RTS(kOn);
        m_driver.IRMonitor(capture, Settings.ProcDelay);
    }
    return capture;
}

RecordingCapture ZentMod::CaptureRecording(std::int16_t receiverKind) {
    RecordingCapture capture;
    capture.Buffer.assign(kRecordingBytes, '\0');
    if (receiverKind == kIRMouseReceiver) {
        m_driver.TXD(kOff);
        m_driver.RTS(kOn);
        m_driver.DTR(kOn);
    } else {
        m_driver.RTS(kOn);
    }
    capture.Result =
        RecordInto(capture.Buffer, static_cast<std::int32_t>(kRecordingBytes), receiverKind);
    return capture;
}

std::int16_t ZentMod::RecordInto(std::string& buffer, std::int32_t length,
                                 std::int16_t receiverKind) {
    return receiverKind == kIRMouseReceiver
               ? m_driver.IRRecordN(buffer, Settings.ProcDelay, length)
               : m_driver.IRRecord(buffer, Settings.ProcDelay, length);
}

}  // namespace zent::engine
