#include "EdgeJitter.h"

#include <algorithm>

namespace zent::sim {

EdgeJitter::EdgeJitter(std::uint64_t seed, std::int32_t maxMicros)
    : m_random(seed), m_maxMicros(maxMicros) {}

std::int64_t EdgeJitter::Draw() {
    // Modulo rather than a std distribution: the sequence must not depend on the library.
    const auto span = static_cast<std::uint64_t>(2 * m_maxMicros + 1);
    return static_cast<std::int64_t>(m_random() % span) - m_maxMicros;
}

std::vector<Mark> EdgeJitter::Apply(std::vector<Mark> marks) {
    if (m_maxMicros == 0) return marks;
    for (Mark& m : marks) {
        m.Start += Draw();
        m.End = std::max(m.End + Draw(), m.Start + 1);
    }
    return marks;
}

}  // namespace zent::sim
