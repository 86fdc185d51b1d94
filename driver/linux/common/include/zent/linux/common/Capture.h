// The captures both back ends run over their own source of edges: IRMonitor takes the burst
// under way by the drivers' shared rule (zent/driver/MonitorWindow.h); IRRecord first waits
// for a mark (bounded) and samples from its start, and ends after its bytes or earlier where
// the source says the line went quiet. The bytes after a capture's end are 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zent/driver/Sampling.h"
#include "zent/linux/common/EdgeSampling.h"

namespace zent::linux_driver {

class EdgeSource {
public:
    virtual ~EdgeSource() = default;
    // The first instant in [from, deadline) with carrier, waiting for it; none when it does
    // not come or the source fails.
    virtual std::optional<std::int64_t> WaitForCarrier(std::int64_t from, std::int64_t deadline) = 0;
    // Waits until the line is known up to the deadline or has gone quiet; the instant the
    // capture ends (at most the deadline), or none when the source fails.
    virtual std::optional<std::int64_t> WaitForEnd(std::int64_t from, std::int64_t deadline) = 0;
    virtual EdgeTrace Between(std::int64_t from, std::int64_t until) = 0;
    // The instant up to which the line is known at present.
    virtual std::int64_t KnownUntil() = 0;
    // Waits for news of the line up to the instant; false once the source fails.
    virtual bool WaitForNews(std::int64_t untilMicros) = 0;
};

// The sample period for a capture into the buffer, or none for a buffer or ProcDelay that
// the drivers refuse.
std::optional<double> CapturePeriod(const driver::SamplingModel& model, const std::string& buffer,
                                    std::int32_t procDelay);

// 1 = the buffer holds the burst under way at `now`; lastEnd (where the previous capture
// ended) is moved to this capture's end. 0 = the source failed.
std::int32_t MonitorCapture(EdgeSource& source, std::string& buffer, double periodMicros,
                            std::int64_t now, std::int64_t& lastEnd);
// 1 = min(length, buffer size) bytes hold the samples from the first mark on; 0 = no mark
// within the timeout (buffer untouched) or the source failed.
std::int16_t RecordCapture(EdgeSource& source, std::string& buffer, double periodMicros,
                           std::int32_t length, std::int64_t timeoutMicros);

}  // namespace zent::linux_driver
