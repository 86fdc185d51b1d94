// Sampling the air into a SampleBuffer: 8 samples a byte, the earliest in the top bit,
// 1 = carrier.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "InfraredAir.h"

namespace zent::sim {

// Sample k is the carrier at startMicros + k x periodMicros, or 0 from untilMicros on; fills
// the first byteCount bytes.
void CaptureSamples(const InfraredAir& air, double startMicros, double periodMicros,
                    std::size_t byteCount, std::string& buffer,
                    double untilMicros = std::numeric_limits<double>::infinity());

}  // namespace zent::sim
