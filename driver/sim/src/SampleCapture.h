// Sampling the air into a SampleBuffer: 8 samples a byte, the earliest in the top bit,
// 1 = carrier.
#pragma once

#include <cstddef>
#include <string>

#include "InfraredAir.h"

namespace zent::sim {

// Sample k is the carrier at startMicros + k x periodMicros; fills the first byteCount bytes.
void CaptureSamples(const InfraredAir& air, double startMicros, double periodMicros,
                    std::size_t byteCount, std::string& buffer);

}  // namespace zent::sim
