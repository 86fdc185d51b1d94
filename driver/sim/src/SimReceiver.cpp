// The receiver captures: IRMonitor takes the burst under way by the drivers' shared rule;
// IRRecord first waits for a mark (up to the record timeout) and samples from its start.
#include "SampleCapture.h"
#include "SimState.h"
#include "zent/driver/MonitorWindow.h"

namespace zent::sim {

namespace {
// How often a real-time monitor capture looks again while its end is not yet known.
constexpr std::int64_t kRealTimeLookMicros = 1000;

bool IsUsableBuffer(const std::string& buffer) {
    return driver::IsUsableCaptureBuffer(buffer.size());
}
}  // namespace

std::int32_t SimKavrin::IRMonitor(std::string& buffer, std::int32_t procDelay) {
    return Monitor(buffer, procDelay);
}

std::int32_t SimKavrin::IRMonitorN(std::string& buffer, std::int32_t procDelay) {
    return Monitor(buffer, procDelay);
}

std::int16_t SimKavrin::IRRecord(std::string& buffer, std::int32_t procDelay,
                                 std::int32_t length) {
    return Record(buffer, procDelay, length);
}

std::int16_t SimKavrin::IRRecordN(std::string& buffer, std::int32_t procDelay,
                                  std::int32_t length) {
    return Record(buffer, procDelay, length);
}

void SimKavrin::State::Capture(std::unique_lock<std::mutex>& lock, std::string& buffer,
                               std::size_t byteCount, std::int64_t startMicros,
                               double periodMicros) {
    const std::int64_t window = driver::CaptureWindowMicros(byteCount, periodMicros);
    // In real time the samples are taken once the window has passed, so that a signal put into
    // the air meanwhile is seen.
    Elapse(lock, startMicros + window - Clock.Now());
    CaptureSamples(Air, static_cast<double>(startMicros), periodMicros, byteCount, buffer);
}

void SimKavrin::State::MonitorCapture(std::unique_lock<std::mutex>& lock, std::string& buffer,
                                      double periodMicros) {
    const std::int64_t now = Clock.Now();
    const std::int64_t window = driver::CaptureWindowMicros(buffer.size(), periodMicros);
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> end;
    for (;;) {
        // In virtual time every signal is in the air already; in real time one may come yet.
        const std::int64_t known = Clock.RealTime() ? Clock.Now() : VirtualClock::kLatestReading;
        if (!start) {
            start = driver::MonitorCaptureStart(Air.MarksFrom(LastMonitorEnd), now, LastMonitorEnd, known);
        }
        if (start) end = driver::MonitorCaptureEnd(Air.MarksFrom(*start), *start, *start + window, known);
        if (end) break;
        AirChanged.wait_until(lock, Clock.RealInstantOf(Clock.Now() + kRealTimeLookMicros));
    }
    Elapse(lock, *end - Clock.Now());
    CaptureSamples(Air, static_cast<double>(*start), periodMicros, buffer.size(), buffer,
                   static_cast<double>(*end));
    LastMonitorEnd = *end;
}

std::optional<std::int64_t> SimKavrin::State::WaitForMark(std::unique_lock<std::mutex>& lock) {
    const std::int64_t from = Clock.Now();
    const std::int64_t deadline = from + RecordTimeoutMicros;
    for (;;) {
        const std::optional<std::int64_t> mark = Air.FirstCarrier(from, deadline);
        const std::int64_t now = Clock.Now();
        if (mark && *mark <= now) return mark;
        if (!Clock.RealTime()) {
            Clock.Advance((mark ? *mark : deadline) - now);
            return mark;
        }
        if (!mark && now >= deadline) return std::nullopt;
        AirChanged.wait_until(lock, Clock.RealInstantOf(mark ? *mark : deadline));
    }
}

std::int32_t SimKavrin::Monitor(std::string& buffer, std::int32_t procDelay) {
    if (!IsUsableBuffer(buffer)) return 0;
    std::unique_lock lock(m_state->Mutex);
    const double period = m_state->Sampling.PeriodMicros(procDelay);
    if (period <= 0) return 0;
    m_state->MonitorCapture(lock, buffer, period);
    return 1;
}

std::int16_t SimKavrin::Record(std::string& buffer, std::int32_t procDelay,
                               std::int32_t length) {
    if (!IsUsableBuffer(buffer) || length < 1) return 0;
    std::unique_lock lock(m_state->Mutex);
    const double period = m_state->Sampling.PeriodMicros(procDelay);
    if (period <= 0) return 0;
    const std::optional<std::int64_t> mark = m_state->WaitForMark(lock);
    if (!mark) return 0;
    const std::size_t byteCount = std::min(buffer.size(), static_cast<std::size_t>(length));
    m_state->Capture(lock, buffer, byteCount, *mark, period);
    return 1;
}

}  // namespace zent::sim
