// The LIRC back end's captures: mode2 words sampled at the shared model.

#include <algorithm>
#include <utility>

#include "zent/linux/common/Capture.h"
#include "zent/linux/common/MonotonicClock.h"
#include "LircReader.h"
#include "zent/linux/lirc/LircKavrin.h"

namespace zent::linux_driver {

void LircKavrin::CaptureEnded(const std::string& failure) {
    // Noted for successful captures too: a DCD within 50 ms of this moment treats the words it
    // finds as news.
    m_lastLook = MonotonicMicros();
    // A capture that merely met no signal has no failure text, so a timeout leaves the device
    // usable.
    if (failure.empty()) return;
    m_gone = true;
    SetLastError(failure);
}

std::int32_t LircKavrin::Monitor(std::string& buffer, std::int32_t procDelay) {
    const std::optional<double> period = CapturePeriod(m_sampling, buffer, procDelay);
    if (!period || !Usable("IRMonitor")) return 0;
    // Taken before the reader is built, because its constructor may spend time draining the
    // device.
    const std::int64_t now = MonotonicMicros();
    // The exchange hands the line check's words to this capture and empties m_justRead, so they
    // serve one capture only. A call refused above leaves them in place.
    LircReader reader(m_fd, m_path, m_options.QuietMicros, m_options.GraceMicros,
                      std::exchange(m_justRead, std::nullopt));
    const std::int32_t result = MonitorCapture(reader, buffer, *period, now, m_lastMonitorEnd);
    CaptureEnded(reader.Failure());
    return result;
}

std::int16_t LircKavrin::Record(std::string& buffer, std::int32_t procDelay, std::int32_t length) {
    const std::optional<double> period = CapturePeriod(m_sampling, buffer, procDelay);
    if (!period || length < 1 || !Usable("IRRecord")) return 0;
    // A recording waits for a signal of its own: the kept words go, and a reader built without
    // them also discards what is waiting in the device.
    m_justRead.reset();
    LircReader reader(m_fd, m_path, m_options.QuietMicros, m_options.GraceMicros);
    const std::int16_t result =
        RecordCapture(reader, buffer, *period, length, m_options.RecordTimeoutMicros);
    CaptureEnded(reader.Failure());
    return result;
}

std::int32_t LircKavrin::IRMonitor(std::string& buffer, std::int32_t procDelay) {
    return Monitor(buffer, procDelay);
}

std::int32_t LircKavrin::IRMonitorN(std::string& buffer, std::int32_t procDelay) {
    return Monitor(buffer, procDelay);
}

std::int16_t LircKavrin::IRRecord(std::string& buffer, std::int32_t procDelay, std::int32_t length) {
    return Record(buffer, procDelay, length);
}

std::int16_t LircKavrin::IRRecordN(std::string& buffer, std::int32_t procDelay, std::int32_t length) {
    return Record(buffer, procDelay, length);
}

}  // namespace zent::linux_driver
