// The simulated serial infrared interface: ports, modem lines, Zonbo zone interface,
// transmitter log, beeps, a virtual clock and (receiver side) the infrared air.
// All state is guarded by one mutex: a virtual remote may be pressed from another thread while
// the host's thread waits in a driver call.
//
// Time is virtual by default: uDelay, IRSend and the captures move the clock forward at once,
// so no test sleeps. In real-time mode the clock follows std::chrono::steady_clock and those
// calls really wait (without holding the lock).
//
// Receiver model. Signals are put into the air as mark/space durations at a virtual instant;
// the receiver sees carrier wherever any signal has a mark. Every edge is moved by a seeded
// uniform jitter of up to JitterMicros (default 20, 0 = exact). A capture takes one sample every
// SamplePeriodMicros(procDelay) = base + perProcDelay x procDelay microseconds (default
// 40 + 1.5 x procDelay, so ProcDelay 10 samples every 55 us); sample k of a capture starting at
// t0 is the carrier at t0 + k x period. The samples are packed 8 a byte, the earliest in the top
// bit, 1 = carrier, for either receiver kind. The port state does not gate the infrared side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zent/driver/Kavrin.h"
#include "zent/driver/Sampling.h"
#include "zent/sim/PulseSpace.h"

namespace zent::sim {

// One call that changed or read the serial state, in call order: "OpenCom", "JustOpenCom",
// "CloseCom", "SetMode", "RTS", "TXD", "DTR", "DCD" with the argument (or the result for DCD).
struct LineCall {
    std::string Name;
    std::int32_t Value = 0;
    bool operator==(const LineCall&) const = default;
};

struct Transmission {
    std::string Bytes;  // exactly the bytes IRSend was given (byteCount of them)
    std::int32_t ByteCount = 0;
    std::int32_t SlotMicros = 0;
    std::int32_t Line = 0;
    std::int64_t StartMicros = 0;  // virtual time at which it began
    bool operator==(const Transmission&) const = default;
};

struct Beep {
    std::int32_t FrequencyHz = 0;
    std::int32_t DurationMs = 0;
    bool operator==(const Beep&) const = default;
};

// The transmission's slots as "0"/"1" text, first byte first, high bit first.
std::string SlotText(const Transmission& t);
// Alternating mark and space durations in microseconds, starting with the first mark;
// leading and trailing carrier-off slots are not part of the signal.
std::vector<std::int32_t> MarkSpaceDurations(const Transmission& t);
// "pulse N" / "space N" lines, one per duration, starting with a pulse.
std::string PulseSpaceText(const std::vector<std::int32_t>& durations);

// The modem lines as last set (true = on).
struct ModemLines {
    bool Rts = false;
    bool Txd = false;
    bool Dtr = false;
    bool operator==(const ModemLines&) const = default;
};

// Standard DCD receiver: DCD reads 1 when idle and 0 while a mark is received.
// IRMouse receiver: the other way round.
enum class ReceiverKind { StandardDcd, IrMouse };

// Result of putting something into the air.
struct SimStatus {
    bool Ok = true;
    std::string Error;
};

inline constexpr std::uint64_t kDefaultJitterSeed = 0x5A454E54u;
inline constexpr std::int32_t kDefaultJitterMicros = 20;
inline constexpr std::int32_t kLargestJitterMicros = 1000;
inline constexpr double kDefaultSampleBaseMicros = driver::kDefaultSampleBaseMicros;
inline constexpr double kDefaultSampleMicrosPerProcDelay = driver::kDefaultSampleMicrosPerProcDelay;
inline constexpr std::int32_t kLargestProcDelay = driver::kLargestProcDelay;
inline constexpr std::int64_t kDefaultRecordTimeoutMicros = 5'000'000;
inline constexpr std::size_t kLargestCaptureBytes = driver::kLargestCaptureBytes;
// A held key may repeat its frame at most this often.
inline constexpr std::int64_t kMostHeldFrames = 100'000;
// The line log keeps this many of the latest calls (the monitor reads DCD every 2 ms).
inline constexpr std::size_t kLineLogCapacity = 100'000;
// The transmitter and the speaker keep this many of their latest entries, so a host that
// sends for months does not grow; the numbering goes on counting.
inline constexpr std::size_t kSentLogCapacity = 1'000;

// The byte the Zonbo interface answers to "P" for a zone (ASCII '0' + zone, '0' for none);
// CheckZone takes the byte value read after "P" and turns this code back into the zone.
std::uint8_t ZonboZoneAnswer(std::int32_t zone);

class SimKavrin : public driver::Kavrin {
public:
    SimKavrin();
    ~SimKavrin() override;

    // --- set-up by tests and the demo -----------------------------------------------------
    void SetPortPresent(std::int32_t port, bool present);   // all of 1..30 present by default
    void SetPortFailures(std::int32_t port, std::int32_t failingOpens);
    std::int32_t PortInUse() const;                          // 0 = none

    void SetZonboAttached(bool attached);                    // attached by default
    void SetZonboSilentFor(std::int32_t tries);              // the next N bytes get no answer
    void SetZonboWrongFor(std::int32_t tries);               // the next N bytes get a wrong answer
    void SetZonboReceivedZone(std::int32_t zone);            // what "P" reports (1..8, 0 none)
    std::vector<std::uint8_t> ZonboBytesSent() const;
    ModemLines Lines() const;

    void SetRealTime(bool realTime);  // demo: uDelay, IRSend and the captures really wait
    std::int64_t NowMicros() const override;
    void AdvanceMicros(std::int64_t micros);

    std::vector<LineCall> LineLog() const;
    void ClearLineLog();
    // The kept transmissions (the latest kSentLogCapacity), oldest first.
    std::vector<Transmission> Transmissions() const;
    // Transmissions numbered 1, 2, ... since the start: those kept whose number is above
    // after, oldest first, and the number of the first of them.
    struct NumberedTransmissions {
        std::uint64_t FirstNumber = 0;
        std::uint64_t Total = 0;  // every transmission so far
        std::vector<Transmission> Entries;
    };
    NumberedTransmissions TransmissionsAfter(std::uint64_t after) const;
    std::vector<Beep> Beeps() const;
    std::int32_t Mode() const;

    // --- receiver side --------------------------------------------------------------------
    // The signal starts with its first mark at atMicros (default: now). Durations must be
    // positive; an odd count ends on a mark, an even count's last space is kept as silence.
    SimStatus PutSignal(const std::vector<std::int32_t>& durations,
                        std::optional<std::int64_t> atMicros = std::nullopt);
    SimStatus PutSignalText(const std::string& pulseSpaceText,
                            std::optional<std::int64_t> atMicros = std::nullopt);
    // A held key: the frame starts again every intervalMicros, frameCount times in all.
    SimStatus PutHeldKey(const std::vector<std::int32_t>& frame, std::int64_t intervalMicros,
                         std::int64_t frameCount,
                         std::optional<std::int64_t> atMicros = std::nullopt);
    // A held key: every frame that starts within holdMicros of the first one.
    SimStatus PutHeldKeyFor(const std::vector<std::int32_t>& frame, std::int64_t intervalMicros,
                            std::int64_t holdMicros,
                            std::optional<std::int64_t> atMicros = std::nullopt);
    void ClearAir();
    // Marks that ended more than 10 s before the latest put are forgotten: no capture can
    // reach back to them.
    bool CarrierAt(std::int64_t micros) const;

    void SetReceiverKind(ReceiverKind kind);                 // standard DCD by default
    // Off by default. On: each transmission is echoed into the air (carrier where a slot is 1)
    // from the instant IRSend returns, so a receiver polled on the sender's thread gets it.
    void SetLoopback(bool on);
    // With loopback on, the echo begins as the transmission ends: sendMicros after its start.
    std::int64_t EchoDelayMicros(std::int64_t sendMicros) const override;
    bool SetJitterMicros(std::int32_t maxMicros);            // 0..kLargestJitterMicros
    void SetJitterSeed(std::uint64_t seed);                  // restarts the jitter sequence
    // false (model unchanged) unless base > 0, perProcDelay >= 0, both finite, and the period
    // at ProcDelay 100 at most one second.
    bool SetSamplePeriodModel(double baseMicros, double microsPerProcDelay);
    double SamplePeriodMicros(std::int32_t procDelay) const;  // 0 for a ProcDelay outside 0..100
    bool SetRecordTimeoutMicros(std::int64_t micros);        // how long IRRecord waits for a mark

    // --- Kavrin ---------------------------------------------------------------------------
    // Success is 1 (IRRecord: non-zero). Bad arguments give 0 and change nothing: a port
    // outside 1..30, a mode other than 1 or 2, an empty buffer, IRSend with a byte count
    // outside 1..bytes.size(), a slot length below 1, a line other than 0 or 1 (plus 8) or a
    // transmission longer than kLongestSignalMicros, a negative uDelay, a ProcDelay outside
    // 0..100, a capture buffer larger than kLargestCaptureBytes, a negative beep.
    // IRMonitor takes the burst under way by the drivers' shared rule (zent/driver/
    // MonitorWindow.h): from 8 ms before its first mark to 8 ms after its last, the clock at
    // the capture's end and the samples after it 0; on a quiet line it samples 8 ms from now.
    // IRRecord waits up to the record timeout (default 5 s) for the first mark and fills min(length, buffer size) bytes from its start;
    // when none comes it returns 0 with the buffer untouched and the clock at the timeout.
    // The N variants sample the same way. SpeakBeep takes no time.
    std::int32_t OpenCom(std::int32_t port) override;
    std::int32_t JustOpenCom(std::int32_t port) override;
    std::int32_t CloseCom() override;
    std::int32_t SetMode(std::int32_t mode) override;
    std::int32_t SendChr(const std::string& buffer) override;
    std::int32_t ReadChr(std::string& buffer) override;
    std::int32_t CheckZone(std::int32_t answer) override;
    std::int32_t IRSend(const std::string& bytes, std::int32_t byteCount, std::int32_t slotMicros,
                        std::int32_t line) override;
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

private:
    struct State;
    std::int32_t Monitor(std::string& buffer, std::int32_t procDelay);
    std::int16_t Record(std::string& buffer, std::int32_t procDelay, std::int32_t length);
    std::unique_ptr<State> m_state;  // behind a pointer so the header stays free of the details
};

}  // namespace zent::sim
