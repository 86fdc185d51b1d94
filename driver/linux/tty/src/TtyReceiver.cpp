// The serial back end's captures: the edges the watcher logged, sampled at the shared model.
#include <algorithm>

#include "zent/linux/common/Capture.h"
#include "zent/linux/common/MonotonicClock.h"
#include "TtyPort.h"

namespace zent::linux_driver {

namespace {

// How often a waiting capture looks whether the port is still there.
constexpr std::int64_t kHealthCheckMicros = 20'000;

// Answers the shared capture code's questions about carrier from the port's edge log, with
// m_carrierWhenHigh settling which line level counts as a mark. WaitForCarrier and WaitForEnd
// sleep on the log for at most 20 ms at a time, so a port that goes away is noticed even when no
// edge arrives. A failure is kept in m_failure and ends the waits; Monitor and Record, which build
// one source per capture, pass it on as the error text.
class TtyEdgeSource : public EdgeSource {
public:
    TtyEdgeSource(const TtyPort& port, bool carrierWhenHigh, std::int64_t quietMicros)
        : m_port(port), m_carrierWhenHigh(carrierWhenHigh), m_quietMicros(quietMicros) {}

    const std::string& Failure() const { return m_failure; }

    // An empty result means either that the deadline passed or that the port failed; only
    // Failure() tells the two apart.
    std::optional<std::int64_t> WaitForCarrier(std::int64_t from, std::int64_t deadline) override {
        while (!Broken()) {
            const std::optional<std::int64_t> mark = m_port.Log.FirstCarrier(from, m_carrierWhenHigh);
            // The thread may wake late and find a mark logged at or after the deadline; that one
            // counts as none.
            if (mark) return *mark < deadline ? mark : std::nullopt;
            const std::int64_t now = MonotonicMicros();
            if (now >= deadline) return std::nullopt;
            m_port.Log.WaitForNews(std::min(deadline, now + kHealthCheckMicros));
        }
        return std::nullopt;
    }

    // The signal has ended once the line has been without carrier for m_quietMicros. With carrier
    // gone since 100000 and a quiet time of 8000, the end is 108000: at 103000 the loop sleeps
    // until then unless the deadline comes first, and a new mark meanwhile starts the count again.
    std::optional<std::int64_t> WaitForEnd(std::int64_t from, std::int64_t deadline) override {
        while (!Broken()) {
            const EdgeLog::Tail tail = m_port.Log.TailFrom(from, m_carrierWhenHigh);
            const std::int64_t quietEnd = tail.SinceMicros + m_quietMicros;
            const std::int64_t now = MonotonicMicros();
            // Tested before the deadline, so a quiet end already reached is reported at its own
            // instant even if the thread woke late; it is capped at the deadline.
            if (!tail.Carrier && quietEnd <= now) return std::min(deadline, quietEnd);
            if (now >= deadline) return deadline;
            std::int64_t wake = std::min(deadline, now + kHealthCheckMicros);
            if (!tail.Carrier) wake = std::min(wake, quietEnd);
            m_port.Log.WaitForNews(wake);
        }
        return std::nullopt;
    }

    EdgeTrace Between(std::int64_t from, std::int64_t until) override {
        return m_port.Log.Between(from, until, m_carrierWhenHigh);
    }

    // The watcher logs each edge as the kernel reports it.
    std::int64_t KnownUntil() override { return MonotonicMicros(); }

    // False means failure only; news and a plain timeout both give true. The second check catches
    // a port that broke during the wait.
    bool WaitForNews(std::int64_t untilMicros) override {
        if (Broken()) return false;
        m_port.Log.WaitForNews(untilMicros);
        return !Broken();
    }

private:
    // The log's own failure is asked for first and takes precedence over the vanished port. Once
    // set, m_failure is never cleared, so a source that broke stays broken.
    bool Broken() {
        if (std::optional<std::string> failure = m_port.Log.Failure()) {
            m_failure = *failure;
        } else if (m_port.Port->Vanished()) {
            m_failure = m_port.Name + " went away";
        }
        return !m_failure.empty();
    }

    // Held by reference, so the source must not outlive the TtyPort in m_port or be used across an
    // OpenCom or CloseCom.
    const TtyPort& m_port;
    bool m_carrierWhenHigh;
    std::int64_t m_quietMicros;
    std::string m_failure;
};

// The standard receiver's line is low while a mark is received; the IRMouse receiver's high.
constexpr bool kStandardCarrierWhenHigh = false;
constexpr bool kIrMouseCarrierWhenHigh = true;

}  // namespace

std::int32_t TtyKavrin::Monitor(std::string& buffer, std::int32_t procDelay, bool carrierWhenHigh) {
    // A refused buffer or procDelay ends the call before the port is looked at, so it gives 0
    // without a port error.
    const std::optional<double> period = CapturePeriod(m_sampling, buffer, procDelay);
    if (!period) return 0;
    TtyPort* port = UsablePort("IRMonitor");
    if (port == nullptr) return 0;
    TtyEdgeSource source(*port, carrierWhenHigh, m_options.QuietMicros);
    const std::int32_t result =
        MonitorCapture(source, buffer, *period, MonotonicMicros(), m_lastMonitorEnd);
    if (result == 0) SetLastError(source.Failure());
    return result;
}

std::int16_t TtyKavrin::Record(std::string& buffer, std::int32_t procDelay, std::int32_t length,
                               bool carrierWhenHigh) {
    const std::optional<double> period = CapturePeriod(m_sampling, buffer, procDelay);
    if (!period || length < 1) return 0;
    TtyPort* port = UsablePort("IRRecord");
    if (port == nullptr) return 0;
    TtyEdgeSource source(*port, carrierWhenHigh, m_options.QuietMicros);
    const std::int16_t result =
        RecordCapture(source, buffer, *period, length, m_options.RecordTimeoutMicros);
    // Goes by the failure text and not by the result, so a capture that ended without a failure
    // leaves the last error alone whatever it returned.
    if (!source.Failure().empty()) SetLastError(source.Failure());
    return result;
}

std::int32_t TtyKavrin::IRMonitor(std::string& buffer, std::int32_t procDelay) {
    return Monitor(buffer, procDelay, kStandardCarrierWhenHigh);
}

// Differs from IRMonitor only in the level taken as carrier, so marks reach the shared capture
// code as carrier for either receiver.
std::int32_t TtyKavrin::IRMonitorN(std::string& buffer, std::int32_t procDelay) {
    return Monitor(buffer, procDelay, kIrMouseCarrierWhenHigh);
}

std::int16_t TtyKavrin::IRRecord(std::string& buffer, std::int32_t procDelay, std::int32_t length) {
    return Record(buffer, procDelay, length, kStandardCarrierWhenHigh);
}

std::int16_t TtyKavrin::IRRecordN(std::string& buffer, std::int32_t procDelay, std::int32_t length) {
    return Record(buffer, procDelay, length, kIrMouseCarrierWhenHigh);
}

}  // namespace zent::linux_driver
