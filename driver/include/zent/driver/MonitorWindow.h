// Where a monitor capture begins and ends: the one rule every driver follows, so that the
// simulator and both Linux back ends hand the decoder the same stretch of a signal.
//
// The drivers watch the receiver line between captures, so a capture need not begin at the
// call. A burst is a run of marks with no quiet of kMonitorQuietMicros between them (one frame,
// or one NEC repeat code). A capture begins kMonitorQuietMicros before the first mark of the
// burst under way at the call, or else of the first mark within kMonitorQuietMicros after the
// call (a driver may learn of a mark only once it has ended), never before the previous capture
// ended; with no mark at all by then it begins at the call. It ends once the line has been
// quiet kMonitorQuietMicros after the burst, or when its buffer is full, but never inside a
// mark: a mark under way when the buffer fills is left to the next capture (only a mark longer
// than the whole buffer is cut).
//
// kMonitorQuietMicros is 8 ms. The longest space inside a frame of the three families is NEC's
// 4.5 ms lead-in space (RC5's at most 1.8 ms, SONY's 0.6 ms); 8 ms leaves room for the
// receiver's and the sampling's inexactness. The gaps between the frames of a held key are all
// longer (NEC at least 27.5 ms, SONY about 20 ms, RC5 about 89 ms), so a capture holds exactly
// one frame and ends 8 ms after its last mark. At ProcDelay 0 to 20 (40 to 70 us a sample) the
// quiet spans 114 to 200 samples: a separator for every family (about 3 ms at most), and not
// more than the 300-sample space at which the timing analysis stops reading.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace zent::driver {

inline constexpr std::int64_t kMonitorQuietMicros = 8'000;

// One mark: carrier from Start up to, not including, End.
struct CarrierSpan {
    std::int64_t Start = 0;
    std::int64_t End = 0;
};
// The End of a mark still under way (its end is not known yet).
inline constexpr std::int64_t kOpenMarkEnd = std::numeric_limits<std::int64_t>::max();

// marks: what the driver knows of the line, in time order and disjoint; knownUntil: the
// instant up to which it knows it.
// The instant a capture called at `now` begins; none while the line is not known far enough.
std::optional<std::int64_t> MonitorCaptureStart(const std::vector<CarrierSpan>& marks,
                                                std::int64_t now, std::int64_t notBefore,
                                                std::int64_t knownUntil);
// The instant a capture that began at `start` ends, its buffer full at `limit`, as far as the
// line is known up to knownUntil; none while that is not enough to tell.
std::optional<std::int64_t> MonitorCaptureEnd(const std::vector<CarrierSpan>& marks,
                                              std::int64_t start, std::int64_t limit,
                                              std::int64_t knownUntil);

}  // namespace zent::driver
