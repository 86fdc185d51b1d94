// The test side of the modem-line seam: it records every line the driver sets and replays
// carrier-detect edges with the instants they are to carry. Edges are handed over as soon as
// they are replayed, whatever their instants, so that what a capture samples depends only on
// the replayed instants and never on how fast this machine runs.
#pragma once

#include <sys/ioctl.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "zent/linux/common/EdgeSampling.h"
#include "zent/linux/tty/ModemControl.h"
#include "zent/linux/tty/TtyKavrin.h"

namespace zent::linux_driver::testing {

struct LineSet {
    enum class Kind { Lines, Break };
    Kind What = Kind::Lines;
    int Value = 0;  // the TIOCM_* bits, or 1/0 for the break
    bool operator==(const LineSet&) const = default;
};

class FakeLines {
public:
    void Replay(const std::vector<CarrierChange>& edges) {
        std::lock_guard lock(m_mutex);
        m_pending.insert(m_pending.end(), edges.begin(), edges.end());
        m_changed.notify_all();
    }
    // The next wait fails as a port pulled out does.
    void FailWaitWith(int error) {
        std::lock_guard lock(m_mutex);
        m_waitError = error;
        m_changed.notify_all();
    }
    // Every line call fails so, as on a pseudo-terminal.
    void FailLinesWith(int error) {
        std::lock_guard lock(m_mutex);
        m_linesError = error;
    }
    std::vector<LineSet> Sets() const {
        std::lock_guard lock(m_mutex);
        return m_sets;
    }
    int Bits() const {
        std::lock_guard lock(m_mutex);
        return m_bits;
    }
    void SetDcd(bool high) {
        std::lock_guard lock(m_mutex);
        m_bits = high ? m_bits | TIOCM_CD : m_bits & ~TIOCM_CD;
    }
    int Waiters() const {
        std::lock_guard lock(m_mutex);
        return m_waiters;
    }


private:
    friend class FakeModemControl;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<CarrierChange> m_pending;
    std::vector<LineSet> m_sets;
    int m_bits = TIOCM_CD;  // a standard receiver's idle line reads high
    int m_waitError = 0;
    int m_linesError = 0;
    bool m_interrupted = false;
    int m_waiters = 0;
};

class FakeModemControl : public ModemControl {
public:
    explicit FakeModemControl(std::shared_ptr<FakeLines> lines) : m_lines(std::move(lines)) {}

    int GetLines(int& bits) override {
        std::lock_guard lock(m_lines->m_mutex);
        bits = m_lines->m_bits;
        return m_lines->m_linesError;
    }
    int SetLines(int bits) override {
        std::lock_guard lock(m_lines->m_mutex);
        if (m_lines->m_linesError != 0) return m_lines->m_linesError;
        m_lines->m_bits = (bits & ~TIOCM_CD) | (m_lines->m_bits & TIOCM_CD);
        m_lines->m_sets.push_back({LineSet::Kind::Lines, bits});
        return 0;
    }
    int SetBreak(bool on) override {
        std::lock_guard lock(m_lines->m_mutex);
        if (m_lines->m_linesError != 0) return m_lines->m_linesError;
        m_lines->m_sets.push_back({LineSet::Kind::Break, on ? 1 : 0});
        return 0;
    }
    CarrierWait WaitForCarrierChange() override {
        std::unique_lock lock(m_lines->m_mutex);
        ++m_lines->m_waiters;
        m_lines->m_changed.wait(lock, [this] {
            return !m_lines->m_pending.empty() || m_lines->m_interrupted || m_lines->m_waitError != 0;
        });
        --m_lines->m_waiters;
        CarrierWait wait;
        if (m_lines->m_waitError != 0) {
            wait.How = CarrierWait::End::Failed;
            wait.Error = m_lines->m_waitError;
        } else if (!m_lines->m_pending.empty()) {
            wait.How = CarrierWait::End::Changed;
            wait.Change = m_lines->m_pending.front();
            m_lines->m_pending.pop_front();
            m_lines->m_bits = wait.Change.DcdHigh ? m_lines->m_bits | TIOCM_CD : m_lines->m_bits & ~TIOCM_CD;
        } else {
            wait.How = CarrierWait::End::Interrupted;
            m_lines->m_interrupted = false;
        }
        return wait;
    }
    void InterruptWait() override {
        std::lock_guard lock(m_lines->m_mutex);
        m_lines->m_interrupted = true;
        m_lines->m_changed.notify_all();
    }

private:
    std::shared_ptr<FakeLines> m_lines;
};

// A factory that can only be called on a FakeLines held by a shared_ptr.
inline ModemControlFactory LinesFactory(const std::shared_ptr<FakeLines>& lines) {
    return [lines](int) { return std::make_unique<FakeModemControl>(lines); };
}

// A signal's carrier edges as the receiver's line shows them: the standard receiver's line is
// low during a mark, the IRMouse receiver's high.
inline std::vector<CarrierChange> LineEdgesOf(const EdgeTrace& trace, bool highDuringMark) {
    std::vector<CarrierChange> changes;
    for (const LineEdge& e : trace.Edges) changes.push_back({e.Micros, e.Carrier == highDuringMark});
    return changes;
}

}  // namespace zent::linux_driver::testing
