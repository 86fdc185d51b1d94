#include "zent/linux/common/Mode2.h"

#include <linux/lirc.h>

#include <algorithm>

namespace zent::linux_driver {

namespace {

// The kernel's value for an idle space whose length it did not measure.
constexpr std::uint32_t kUnmeasured = LIRC_VALUE_MASK;

bool IsDuration(std::uint32_t word) {
    return (LIRC_IS_PULSE(word) || LIRC_IS_SPACE(word) || LIRC_IS_TIMEOUT(word)) &&
           LIRC_VALUE(word) != kUnmeasured;
}

// Durations, in microseconds, of the words after each word of the run.
std::vector<std::int64_t> TimeAfter(const std::vector<std::uint32_t>& words) {
    std::vector<std::int64_t> after(words.size(), 0);
    std::int64_t total = 0;
    for (std::size_t i = words.size(); i-- > 0;) {
        after[i] = total;
        if (IsDuration(words[i])) total += LIRC_VALUE(words[i]);
    }
    return after;
}

}  // namespace

void Mode2Timeline::Add(const std::vector<std::uint32_t>& words, std::int64_t arrivalMicros) {
    const std::vector<std::int64_t> after = TimeAfter(words);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint32_t word = words[i];
        if (!IsDuration(word)) {
            // An overflow lost words, an unmeasured idle gap has no length: start afresh.
            if (!LIRC_IS_FREQUENCY(word)) m_cursor.reset();
            continue;
        }
        const std::int64_t length = LIRC_VALUE(word);
        if (!m_cursor) {
            // This word ends where the words after it begin; the last ended as it was read.
            std::int64_t start = arrivalMicros - after[i] - length;
            if (!m_pulses.empty()) start = std::max(start, m_pulses.back().End);
            m_cursor = start;
        }
        if (LIRC_IS_PULSE(word) && length > 0) m_pulses.push_back({*m_cursor, *m_cursor + length});
        *m_cursor += length;
        m_knownUntil = *m_cursor;
        // A timeout ends the signal: the next one is timed by its own arrival.
        if (LIRC_IS_TIMEOUT(word)) m_cursor.reset();
    }
}

std::optional<std::int64_t> Mode2Timeline::FirstPulseFrom(std::int64_t from) const {
    const auto pulse = std::find_if(m_pulses.begin(), m_pulses.end(),
                                    [from](const Pulse& p) { return p.End > from; });
    if (pulse == m_pulses.end()) return std::nullopt;
    return std::max(pulse->Start, from);
}

std::optional<std::int64_t> Mode2Timeline::KnownUntil() const { return m_knownUntil; }

EdgeTrace Mode2Timeline::Between(std::int64_t from, std::int64_t until) const {
    EdgeTrace trace;
    for (const Pulse& p : m_pulses) {
        if (p.End <= from) continue;
        if (p.Start >= until) break;
        if (p.Start <= from) {
            trace.CarrierBefore = true;
        } else {
            trace.Edges.push_back({p.Start, true});
        }
        trace.Edges.push_back({std::min(p.End, until), false});
    }
    return trace;
}

}  // namespace zent::linux_driver
