/*
 * Holds the instants with carrier as half-open marks and answers questions about them by searching
 * one list. Add rebuilds that list sorted by start and with a gap between neighbours, and
 * ForgetBefore trims its front. The lookups rely on this order: since starts and ends both rise
 * along the list, the first or last matching mark settles the answer.
 */
#include "InfraredAir.h"

#include <algorithm>

namespace zent::sim {

namespace {
bool StartsBefore(const Mark& a, const Mark& b) { return a.Start < b.Start; }
}  // namespace

void InfraredAir::Add(const std::vector<Mark>& marks) {
    std::vector<Mark> all = m_marks;
    for (const Mark& m : marks) {
        if (m.End > m.Start) all.push_back(m);
    }
    std::sort(all.begin(), all.end(), StartsBefore);
    std::vector<Mark> merged;
    merged.reserve(all.size());
    for (const Mark& m : all) {
        // Touching marks join as well as overlapping ones: 0..100 and 100..150 become 0..150. The
        // larger end is taken because a mark may lie wholly inside the previous one.
        if (!merged.empty() && m.Start <= merged.back().End) {
            merged.back().End = std::max(merged.back().End, m.End);
        } else {
            merged.push_back(m);
        }
    }
    m_marks = std::move(merged);
}

void InfraredAir::ForgetBefore(std::int64_t micros) {
    const auto firstKept = std::find_if(m_marks.begin(), m_marks.end(),
                                        [micros](const Mark& m) { return m.End >= micros; });
    m_marks.erase(m_marks.begin(), firstKept);
}

bool InfraredAir::CarrierAt(double micros) const {
    // The last mark that starts at or before the instant is the only one that can cover it.
    const auto after = std::upper_bound(
        m_marks.begin(), m_marks.end(), micros,
        [](double t, const Mark& m) { return t < static_cast<double>(m.Start); });
    if (after == m_marks.begin()) return false;
    return micros < static_cast<double>(std::prev(after)->End);
}

std::optional<std::int64_t> InfraredAir::FirstCarrier(std::int64_t from,
                                                      std::int64_t before) const {
    const auto first = std::find_if(m_marks.begin(), m_marks.end(),
                                    [from](const Mark& m) { return m.End > from; });
    if (first == m_marks.end()) return std::nullopt;
    // A search that begins inside a mark gives its own start: from 150 in a mark 100..200 gives
    // 150.
    const std::int64_t instant = std::max(first->Start, from);
    if (instant >= before) return std::nullopt;
    return instant;
}

std::vector<driver::CarrierSpan> InfraredAir::MarksFrom(std::int64_t from) const {
    std::vector<driver::CarrierSpan> spans;
    for (const Mark& m : m_marks) {
        if (m.End > from) spans.push_back({m.Start, m.End});
    }
    return spans;
}

}  // namespace zent::sim
