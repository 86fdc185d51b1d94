/*
 * Models the receiver's sample period as a base plus a slope times procDelay, and turns a byte
 * count into the time its samples span. Set stores the pair PeriodMicros computes from; a refused
 * pair leaves the previous one in force.
 */
#include "zent/driver/Sampling.h"

#include <cmath>

namespace zent::driver {

namespace {
// One sample a second is slower than any receiver; it also keeps capture times in range.
constexpr double kSlowestPeriodMicros = 1'000'000.0;
}  // namespace

bool SamplingModel::Set(double baseMicros, double microsPerProcDelay) {
    const bool finite = std::isfinite(baseMicros) && std::isfinite(microsPerProcDelay);
    // Testing the largest procDelay covers the smaller ones too, since the slope cannot be
    // negative.
    if (!finite || baseMicros <= 0 || microsPerProcDelay < 0 ||
        baseMicros + microsPerProcDelay * kLargestProcDelay > kSlowestPeriodMicros) {
        return false;
    }
    m_baseMicros = baseMicros;
    m_microsPerProcDelay = microsPerProcDelay;
    return true;
}

double SamplingModel::PeriodMicros(std::int32_t procDelay) const {
    if (procDelay < 0 || procDelay > kLargestProcDelay) return 0;
    return m_baseMicros + m_microsPerProcDelay * procDelay;
}

bool IsUsableCaptureBuffer(std::size_t bytes) { return bytes > 0 && bytes <= kLargestCaptureBytes; }

std::int64_t CaptureWindowMicros(std::size_t byteCount, double periodMicros) {
    // Eight samples a byte: 510 bytes at 50 microseconds give 4080 samples, or 204000
    // microseconds.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(byteCount * 8) * periodMicros));
}

}  // namespace zent::driver
