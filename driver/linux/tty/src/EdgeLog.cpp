#include "EdgeLog.h"

#include <algorithm>

#include "zent/linux/common/MonotonicClock.h"

namespace zent::linux_driver {

namespace {
// A capture starts at most this long before the latest edge it looks at.
constexpr std::int64_t kMemoryMicros = 10'000'000;
// Bounds the memory of a line that flickers without end.
constexpr std::size_t kMostEdges = 1'000'000;

bool IsBefore(std::int64_t micros, const CarrierChange& c) { return micros < c.Micros; }
}  // namespace

void EdgeLog::Start(bool dcdHigh) {
    std::lock_guard lock(m_mutex);
    m_highBefore = dcdHigh;
    m_edges.clear();
    m_failure.reset();
}

void EdgeLog::Add(const CarrierChange& change) {
    {
        std::lock_guard lock(m_mutex);
        const bool current = m_edges.empty() ? m_highBefore : m_edges.back().DcdHigh;
        if (change.DcdHigh == current) return;
        // An edge timed before the latest one (a clock read out of order) keeps the order.
        const std::int64_t at = m_edges.empty() ? change.Micros
                                                : std::max(change.Micros, m_edges.back().Micros);
        m_edges.push_back({at, change.DcdHigh});
        while (!m_edges.empty() && (m_edges.size() > kMostEdges ||
                                    m_edges.front().Micros < at - kMemoryMicros)) {
            m_highBefore = m_edges.front().DcdHigh;
            m_edges.pop_front();
        }
        ++m_newsCount;
    }
    m_news.notify_all();
}

void EdgeLog::Fail(std::string why) {
    {
        std::lock_guard lock(m_mutex);
        m_failure = std::move(why);
        ++m_newsCount;
    }
    m_news.notify_all();
}

std::optional<std::string> EdgeLog::Failure() const {
    std::lock_guard lock(m_mutex);
    return m_failure;
}

bool EdgeLog::HighAt(std::int64_t micros) const {
    const auto after = std::upper_bound(m_edges.begin(), m_edges.end(), micros, IsBefore);
    return after == m_edges.begin() ? m_highBefore : std::prev(after)->DcdHigh;
}

std::optional<std::int64_t> EdgeLog::FirstCarrier(std::int64_t from, bool carrierWhenHigh) const {
    std::lock_guard lock(m_mutex);
    if (HighAt(from) == carrierWhenHigh) return from;
    const auto after = std::upper_bound(m_edges.begin(), m_edges.end(), from, IsBefore);
    const auto carrier = std::find_if(after, m_edges.end(), [carrierWhenHigh](const CarrierChange& c) {
        return c.DcdHigh == carrierWhenHigh;
    });
    if (carrier == m_edges.end()) return std::nullopt;
    return carrier->Micros;
}

EdgeLog::Tail EdgeLog::TailFrom(std::int64_t from, bool carrierWhenHigh) const {
    std::lock_guard lock(m_mutex);
    if (m_edges.empty() || m_edges.back().Micros <= from) {
        return {from, HighAt(from) == carrierWhenHigh};
    }
    return {m_edges.back().Micros, m_edges.back().DcdHigh == carrierWhenHigh};
}

EdgeTrace EdgeLog::Between(std::int64_t from, std::int64_t until, bool carrierWhenHigh) const {
    std::lock_guard lock(m_mutex);
    EdgeTrace trace;
    trace.CarrierBefore = HighAt(from) == carrierWhenHigh;
    auto edge = std::upper_bound(m_edges.begin(), m_edges.end(), from, IsBefore);
    for (; edge != m_edges.end() && edge->Micros < until; ++edge) {
        trace.Edges.push_back({edge->Micros, edge->DcdHigh == carrierWhenHigh});
    }
    // The capture ended here: nothing after it counts.
    const bool carrierAtEnd = trace.Edges.empty() ? trace.CarrierBefore : trace.Edges.back().Carrier;
    if (carrierAtEnd) trace.Edges.push_back({until, false});
    return trace;
}

void EdgeLog::WaitForNews(std::int64_t untilMicros) const {
    std::unique_lock lock(m_mutex);
    const std::uint64_t seen = m_newsCount;
    m_news.wait_until(lock, SteadyInstant(untilMicros), [&] { return m_newsCount != seen; });
}

}  // namespace zent::linux_driver
