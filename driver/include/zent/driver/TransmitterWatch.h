// A driver that keeps the times its transmitter was on the air: it passes every call on to
// the driver it wraps and, for each IRSend, remembers a window from the call until the last
// mark as a receiver beside the transmitter hears it, plus a margin. Whatever asked for the
// transmission (a fired event, a send, the remote manager), a capture that meets the window
// heard this driver's own transmitter.
//
// The margin: a monitor capture takes the burst still under way when it is called, which is
// until kMonitorQuietMicros after its last mark (zent/driver/MonitorWindow.h); so a capture
// that holds the transmission is called no later than that. The rest allows for the edges'
// jitter and for a receiver whose edges are stamped late on a busy machine.
//
// Thread-safe: the windows are guarded by a mutex of their own; the wrapped driver keeps its
// own rules for the calls passed on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "zent/driver/Kavrin.h"
#include "zent/driver/MonitorWindow.h"

namespace zent::driver {

inline constexpr std::int64_t kEchoMarginMicros = kMonitorQuietMicros + 12'000;
// Windows kept at once (a held key transmits about nine times a second), and how long one is
// kept after it ended: no capture reaches back that far.
inline constexpr std::size_t kMostWindowsKept = 256;
inline constexpr std::int64_t kWindowMemoryMicros = 10'000'000;

// One transmission on the driver's clock: from the IRSend call (From) to its last mark's end
// as heard (LastMarkEnd); its echo window runs until LastMarkEnd + kEchoMarginMicros.
struct AirWindow {
    std::int64_t From = 0;
    std::int64_t LastMarkEnd = 0;
    std::int64_t Until() const { return LastMarkEnd + kEchoMarginMicros; }
    bool operator==(const AirWindow&) const = default;
};

// The window of an IRSend call of byteCount bytes of slots that was made at calledMicros and
// returned at returnedMicros, heard echoDelayMicros after the slots began; none when no slot
// carries a mark. The slots are taken to end as the call returns (every driver's call lasts
// as long as its slots), so a call that began late is not mistaken for an early one.
std::optional<AirWindow> TransmissionWindow(const std::string& bytes, std::int32_t byteCount,
                                            std::int32_t slotMicros, std::int64_t calledMicros,
                                            std::int64_t returnedMicros,
                                            std::int64_t echoDelayMicros);

class TransmitterWatch : public Kavrin {
public:
    // driver outlives the watch.
    explicit TransmitterWatch(Kavrin& driver);

    // Whether a capture from fromMicros to untilMicros (this driver's clock) met the echo
    // window of a transmission.
    bool HeardOwnTransmission(std::int64_t fromMicros, std::int64_t untilMicros) const;
    // The latest transmission's window; none before the first.
    std::optional<AirWindow> LatestWindow() const;

    std::int32_t IRSend(const std::string& bytes, std::int32_t byteCount, std::int32_t slotMicros,
                        std::int32_t line) override;

    // --- passed on as they are ---
    std::int32_t OpenCom(std::int32_t port) override;
    std::int32_t JustOpenCom(std::int32_t port) override;
    std::int32_t CloseCom() override;
    std::int32_t SetMode(std::int32_t mode) override;
    std::int32_t SendChr(const std::string& buffer) override;
    std::int32_t ReadChr(std::string& buffer) override;
    std::int32_t CheckZone(std::int32_t answer) override;
    std::int16_t IRRecord(std::string& buffer, std::int32_t procDelay, std::int32_t length) override;
    std::int16_t IRRecordN(std::string& buffer, std::int32_t procDelay, std::int32_t length) override;
    std::int32_t IRMonitor(std::string& buffer, std::int32_t procDelay) override;
    std::int32_t IRMonitorN(std::string& buffer, std::int32_t procDelay) override;
    std::int32_t RTS(std::int32_t state) override;
    std::int32_t TXD(std::int32_t state) override;
    std::int32_t DTR(std::int32_t state) override;
    std::int32_t DCD() override;
    std::int32_t uDelay(std::int32_t micros) override;
    std::int32_t SpeakBeep(std::int32_t frequencyHz, std::int32_t durationMs) override;
    std::int64_t NowMicros() const override;
    std::int64_t EchoDelayMicros(std::int64_t sendMicros) const override;

private:
    void Remember(const AirWindow& window);

    Kavrin& m_driver;
    mutable std::mutex m_mutex;
    std::deque<AirWindow> m_windows;  // oldest first
};

}  // namespace zent::driver
