/*
 * Turns the edges an EdgeSource reports into samples in the caller's buffer. CapturePeriod vets
 * the buffer and delay and yields the sample period the captures need. MonitorCapture samples from
 * a given instant, while RecordCapture first waits for a carrier and samples from there; both end
 * in Sample.
 */
#include "Capture.h"

#include <algorithm>

#include "MonotonicClock.h"

namespace zent::linux_driver {

namespace {

bool Sample(EdgeSource& source, std::string& buffer, std::size_t byteCount, std::int64_t start,
            double periodMicros) {
    const std::int64_t deadline = start + driver::CaptureWindowMicros(byteCount, periodMicros);
    // The end can come before the deadline when the line falls quiet, yet byteCount stays the
    // same; no value means the source failed.
    const std::optional<std::int64_t> end = source.WaitForEnd(start, deadline);
    if (!end) return false;
    SampleEdges(source.Between(start, *end), static_cast<double>(start), periodMicros, byteCount,
                buffer);
    return true;
}

}  // namespace

std::optional<double> CapturePeriod(const driver::SamplingModel& model, const std::string& buffer,
                                    std::int32_t procDelay) {
    if (!driver::IsUsableCaptureBuffer(buffer.size())) return std::nullopt;
    const double period = model.PeriodMicros(procDelay);
    if (period <= 0) return std::nullopt;
    return period;
}

std::int32_t MonitorCapture(EdgeSource& source, std::string& buffer, double periodMicros,
                            std::int64_t start) {
    return Sample(source, buffer, buffer.size(), start, periodMicros) ? 1 : 0;
}

std::int16_t RecordCapture(EdgeSource& source, std::string& buffer, double periodMicros,
                           std::int32_t length, std::int64_t timeoutMicros) {
    // Must precede the cast below, which would turn a negative length into a huge size.
    if (length < 1) return 0;
    const std::int64_t from = MonotonicMicros();
    const std::optional<std::int64_t> mark = source.WaitForCarrier(from, from + timeoutMicros);
    if (!mark) return 0;
    // A length beyond the buffer is cut: 300 asked of a 100-byte buffer samples 100.
    const std::size_t byteCount = std::min(buffer.size(), static_cast<std::size_t>(length));
    return Sample(source, buffer, byteCount, *mark, periodMicros) ? 1 : 0;
}

}  // namespace zent::linux_driver
