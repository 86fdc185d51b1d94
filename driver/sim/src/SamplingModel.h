// How long the driver takes per receiver sample for a given ProcDelay:
// base + perProcDelay x ProcDelay microseconds.
#pragma once

#include <cstdint>

#include "zent/sim/SimKavrin.h"

namespace zent::sim {

class SamplingModel {
public:
    bool Set(double baseMicros, double microsPerProcDelay);
    double PeriodMicros(std::int32_t procDelay) const;  // 0 when ProcDelay is outside 0..100

private:
    double m_baseMicros = kDefaultSampleBaseMicros;
    double m_microsPerProcDelay = kDefaultSampleMicrosPerProcDelay;
};

}  // namespace zent::sim
