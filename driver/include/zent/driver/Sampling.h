// How a driver turns the receiver line into samples: one sample every
// base + perProcDelay x ProcDelay microseconds (by default 40 + 1.5 x ProcDelay, so ProcDelay
// 10 samples every 55 us), 8 samples a byte, the earliest in the top bit, 1 = carrier.
// Every driver uses this one model, so the decoder cannot tell them apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zent::driver {

inline constexpr double kDefaultSampleBaseMicros = 40.0;
inline constexpr double kDefaultSampleMicrosPerProcDelay = 1.5;
inline constexpr std::int32_t kLargestProcDelay = 100;
// Larger capture buffers are refused: the callers use 510 and 1000 bytes.
inline constexpr std::size_t kLargestCaptureBytes = 65'536;

class SamplingModel {
public:
    // false (model unchanged) unless base > 0, perProcDelay >= 0, both finite, and the period
    // at ProcDelay 100 at most one second.
    bool Set(double baseMicros, double microsPerProcDelay);
    double PeriodMicros(std::int32_t procDelay) const;  // 0 when ProcDelay is outside 0..100

private:
    double m_baseMicros = kDefaultSampleBaseMicros;
    double m_microsPerProcDelay = kDefaultSampleMicrosPerProcDelay;
};

// A capture buffer holds at least one byte and at most kLargestCaptureBytes.
bool IsUsableCaptureBuffer(std::size_t bytes);
// Microseconds that byteCount bytes of samples span at the period.
std::int64_t CaptureWindowMicros(std::size_t byteCount, double periodMicros);

}  // namespace zent::driver
