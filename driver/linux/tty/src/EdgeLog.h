// The timed edges of a port's carrier-detect line: written by the watcher thread, read by the
// captures on the caller's thread. Edges older than the memory span are forgotten (a capture
// never reaches back further), and so is a change to the level the line already has.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "zent/linux/common/EdgeSampling.h"
#include "zent/linux/tty/ModemControl.h"

namespace zent::linux_driver {

class EdgeLog {
public:
    // --- the watcher's side ---
    void Start(bool dcdHigh);
    void Add(const CarrierChange& change);
    // The line can no longer be watched; captures stop with this reason.
    void Fail(std::string why);

    // --- the captures' side (carrierWhenHigh: the receiver's polarity) ---
    std::optional<std::string> Failure() const;
    // The first instant at or after `from` with carrier, if the log holds one.
    std::optional<std::int64_t> FirstCarrier(std::int64_t from, bool carrierWhenHigh) const;
    // The latest edge at or after `from` (or `from`), and whether the carrier is on after it.
    struct Tail {
        std::int64_t SinceMicros = 0;
        bool Carrier = false;
    };
    Tail TailFrom(std::int64_t from, bool carrierWhenHigh) const;
    EdgeTrace Between(std::int64_t from, std::int64_t until, bool carrierWhenHigh) const;
    // Returns when an edge or a failure comes in, or at the instant at the latest.
    void WaitForNews(std::int64_t untilMicros) const;

private:
    bool HighAt(std::int64_t micros) const;  // with the lock held

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_news;
    std::uint64_t m_newsCount = 0;
    bool m_highBefore = true;  // the level before the first kept edge
    std::deque<CarrierChange> m_edges;
    std::optional<std::string> m_failure;
};

}  // namespace zent::linux_driver
