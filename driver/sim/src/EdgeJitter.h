// The receiver's inexactness: every edge of a signal moves by a uniform random amount of up to
// the set maximum either way, drawn from a seeded generator so a run can be repeated exactly.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "InfraredAir.h"

namespace zent::sim {

class EdgeJitter {
public:
    EdgeJitter(std::uint64_t seed, std::int32_t maxMicros);
    void Reseed(std::uint64_t seed) { m_random.seed(seed); }
    void SetMax(std::int32_t maxMicros) { m_maxMicros = maxMicros; }
    // Start then end of each mark in turn; a mark keeps at least one microsecond.
    std::vector<Mark> Apply(std::vector<Mark> marks);

private:
    std::int64_t Draw();

    std::mt19937_64 m_random;
    std::int32_t m_maxMicros;
};

}  // namespace zent::sim
