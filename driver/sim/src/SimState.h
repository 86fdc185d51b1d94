// The simulated interface's state, guarded by one mutex.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>

#include "EdgeJitter.h"
#include "InfraredAir.h"
#include "PortBank.h"
#include "VirtualClock.h"
#include "ZonboInterface.h"
#include "zent/driver/Sampling.h"
#include "zent/sim/SimKavrin.h"

namespace zent::sim {

struct SimKavrin::State {
    mutable std::mutex Mutex;
    std::condition_variable AirChanged;  // woken whenever something is put into the air

    VirtualClock Clock;
    PortBank Ports;
    ModemLines Lines;
    std::int32_t Mode = driver::kModeInfrared;
    std::deque<LineCall> LineLog;
    ZonboInterface Zonbo;
    std::deque<Transmission> Transmissions;  // the latest kSentLogCapacity
    std::uint64_t TransmissionTotal = 0;
    std::deque<Beep> Beeps;                  // the latest kSentLogCapacity

    InfraredAir Air;
    EdgeJitter Jitter{kDefaultJitterSeed, kDefaultJitterMicros};
    driver::SamplingModel Sampling;
    ReceiverKind Receiver = ReceiverKind::StandardDcd;
    bool Loopback = false;
    std::int64_t RecordTimeoutMicros = kDefaultRecordTimeoutMicros;
    // Where the last monitor capture ended: the next one never reaches back before it.
    std::int64_t LastMonitorEnd = std::numeric_limits<std::int64_t>::min();

    void Log(const char* name, std::int32_t value);
    void KeepSent(Transmission sent);
    void KeepBeep(Beep beep);
    // Lets the time pass: at once in virtual time; in real time by sleeping with the lock
    // released (it is held again on return).
    void Elapse(std::unique_lock<std::mutex>& lock, std::int64_t micros);
    // Jitters the marks, puts them into the air and wakes a waiting capture.
    void PutMarks(const std::vector<Mark>& marks);
    // Locks, then puts the marks of a signal starting at the instant (default: now).
    SimStatus PutAt(std::optional<std::int64_t> atMicros,
                    const std::function<std::vector<Mark>(std::int64_t)>& marksFrom);
    // Locks, logs the call and sets one modem line.
    std::int32_t SetLine(const char* name, bool ModemLines::*line, std::int32_t state);
    // The start of the first mark from now on, waiting up to the record timeout; the clock
    // stands at it afterwards (or at the timeout when none came).
    std::optional<std::int64_t> WaitForMark(std::unique_lock<std::mutex>& lock);
    // Fills byteCount bytes with samples from startMicros on; the clock ends after the window.
    void Capture(std::unique_lock<std::mutex>& lock, std::string& buffer, std::size_t byteCount,
                 std::int64_t startMicros, double periodMicros);
    // A monitor capture by the drivers' shared rule (zent/driver/MonitorWindow.h); the clock
    // ends at the capture's end.
    void MonitorCapture(std::unique_lock<std::mutex>& lock, std::string& buffer,
                        double periodMicros);
};

}  // namespace zent::sim
