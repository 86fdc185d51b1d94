#include "zent/linux/common/Capture.h"

#include <algorithm>

#include "zent/linux/common/MonotonicClock.h"

namespace zent::linux_driver {

namespace {

// Beyond every instant a capture reaches: the line as far as it is known.
constexpr std::int64_t kEndOfTime = driver::kOpenMarkEnd;
// How often a monitor capture looks again while its end is not yet known.
constexpr std::int64_t kLookAgainMicros = 1000;
// How far back a monitor capture looks for the start of the burst under way: as far as the
// sources remember the line (and the simulator its air).
constexpr std::int64_t kLookBackMicros = 10'000'000;

bool Sample(EdgeSource& source, std::string& buffer, std::size_t byteCount, std::int64_t start,
            double periodMicros) {
    const std::int64_t deadline = start + driver::CaptureWindowMicros(byteCount, periodMicros);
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
                            std::int64_t now, std::int64_t& lastEnd) {
    const std::int64_t window = driver::CaptureWindowMicros(buffer.size(), periodMicros);
    const std::int64_t notBefore = std::max(lastEnd, now - kLookBackMicros);
    std::optional<std::int64_t> start;
    for (;;) {
        const std::int64_t known = source.KnownUntil();
        if (!start) {
            start = driver::MonitorCaptureStart(
                MarksOf(source.Between(notBefore, kEndOfTime), notBefore), now, notBefore, known);
        }
        const std::optional<std::int64_t> end =
            start ? driver::MonitorCaptureEnd(MarksOf(source.Between(*start, kEndOfTime), *start),
                                              *start, *start + window, known)
                  : std::nullopt;
        if (end) {
            SampleEdges(source.Between(*start, *end), static_cast<double>(*start), periodMicros,
                        buffer.size(), buffer);
            lastEnd = *end;
            return 1;
        }
        if (!source.WaitForNews(MonotonicMicros() + kLookAgainMicros)) return 0;
    }
}

std::int16_t RecordCapture(EdgeSource& source, std::string& buffer, double periodMicros,
                           std::int32_t length, std::int64_t timeoutMicros) {
    if (length < 1) return 0;
    const std::int64_t from = MonotonicMicros();
    const std::optional<std::int64_t> mark = source.WaitForCarrier(from, from + timeoutMicros);
    if (!mark) return 0;
    const std::size_t byteCount = std::min(buffer.size(), static_cast<std::size_t>(length));
    return Sample(source, buffer, byteCount, *mark, periodMicros) ? 1 : 0;
}

}  // namespace zent::linux_driver
