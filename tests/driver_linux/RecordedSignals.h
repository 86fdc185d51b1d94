// The decoding tests' captures: the stored commands of the test protocols as the transmitter
// sends them, and the recorded SONY key of the decoding tool's fixtures, as the simulated
// receiver delivers them; and decoding a capture through the engine as the receive monitor
// and the recording view do.
#pragma once

#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "AirBench.h"
#include "zent/sim/PulseSpace.h"

namespace zent::linux_driver::testing {

struct RecordedSignal {
    std::string Name;
    std::vector<std::int32_t> Durations;  // mark, space, mark, ... in microseconds
    std::string Code;                      // what the decoder must find, without the "G"
    // A ProcDelay at which the receive monitor decodes the signal wherever in it the capture
    // starts, as the calibration finds one (at ProcDelay 10 some starts give no code).
    std::int32_t MonitorProcDelay = 10;
};

inline void PrintTo(const RecordedSignal& s, std::ostream* out) { *out << s.Name; }

inline std::vector<std::int32_t> FixtureSignal(const std::string& file) {
    std::ifstream in(std::string(ZENT_DECODE_FIXTURES) + "/" + file);
    std::ostringstream text;
    text << in.rdbuf();
    return sim::ParsePulseSpaceText(text.str()).Durations;
}

// The durations as the simulated receiver delivers them to the decoding tests: the signal put
// into its air, every edge moved by its default jitter, read back edge by edge.
inline std::vector<std::int32_t> AsReceived(const std::vector<std::int32_t>& durations) {
    constexpr std::int64_t kStart = 1'000;
    // Each edge lies within the jitter of where it was sent; durations are far longer.
    constexpr std::int64_t kReach = sim::kDefaultJitterMicros + 1;
    sim::SimKavrin air;
    air.PutSignal(durations, kStart);
    std::vector<std::int64_t> edges;
    std::int64_t sent = kStart;
    for (std::size_t i = 0; i <= durations.size(); ++i) {
        const bool before = air.CarrierAt(sent - kReach);
        std::int64_t t = sent - kReach;
        while (t < sent + kReach && air.CarrierAt(t) == before) ++t;
        edges.push_back(t);
        if (i < durations.size()) sent += durations[i];
    }
    std::vector<std::int32_t> received;
    for (std::size_t i = 1; i < edges.size(); ++i) {
        received.push_back(static_cast<std::int32_t>(edges[i] - edges[i - 1]));
    }
    return received;
}

inline std::vector<RecordedSignal> RecordedSignals() {
    struct Stored {
        const char* protocol;
        const char* command;
        const char* code;
        std::int32_t monitorProcDelay;
    };
    const Stored stored[] = {
        {"NEC", "Power", "00000000111111110001000011101111", 12},
        {"NEC", "VolUp", "00000000111111110100000010111111", 12},
        {"SONY", "Power", "101010010000", 8},
        {"SONY", "VolUp", "010010010000", 8},
        {"RC5", "Standby", "11000101001100", 14},
        {"RC5", "VolUp", "11000101010000", 14},
    };
    std::vector<RecordedSignal> signals;
    engine::testing::AirBench bench;
    for (const Stored& s : stored) {
        std::string bits = s.code;
        signals.push_back({std::string(s.protocol) + s.command,
                           AsReceived(bench.Encode(s.protocol, bits)), s.code, s.monitorProcDelay});
    }
    signals.push_back({"SonyPowerFixture", AsReceived(FixtureSignal("sony-power.txt")), "101010010000", 8});
    return signals;
}

// The recording view's pipeline on a 1000-byte capture.
inline std::optional<engine::DecodedCommand> DecodeRecording(const std::string& capture) {
    engine::testing::AirBench bench;
    const std::optional<std::string> trimmed = engine::TrimRecording(capture);
    if (!trimmed) return std::nullopt;
    return bench.Engine.DecodeRecordedCommand(*trimmed);
}

// The receive monitor's pipeline on a 510-byte capture.
inline engine::MonitorDecode DecodeMonitor(const std::string& capture) {
    engine::testing::AirBench bench;
    return bench.Engine.DecodeMonitorCapture(capture);
}

// The receive monitor's ticks while a key is held: a capture that ends inside a mark is
// discarded and the next tick captures again. The first result that is not such a capture.
template <typename Capture>
engine::MonitorDecode MonitorTicks(Capture capture) {
    constexpr int kTicks = 5;
    engine::MonitorDecode d;
    for (int tick = 0; tick < kTicks; ++tick) {
        d = DecodeMonitor(capture());
        if (d.Outcome != engine::MonitorOutcome::EndsInMark) break;
    }
    return d;
}

// The simulated receiver's recording of the signal, without jitter: the reference capture.
inline std::string SimulatorRecording(const std::vector<std::int32_t>& durations) {
    sim::SimKavrin sim;
    sim.SetJitterMicros(0);
    sim.PutSignal(durations, 30'000);
    std::string buffer(engine::testing::kRecordingBytes, '\0');
    sim.IRRecord(buffer, engine::testing::kProcDelay, static_cast<std::int32_t>(buffer.size()));
    return buffer;
}

// The signal held: the frame and its repetitions sent `times` times with a gap between.
inline std::vector<std::int32_t> Held(const std::vector<std::int32_t>& signal, int times,
                                      std::int32_t gapMicros) {
    std::vector<std::int32_t> held;
    for (int i = 0; i < times; ++i) {
        if (i > 0) held.push_back(gapMicros);
        held.insert(held.end(), signal.begin(), signal.end());
    }
    return held;
}

inline std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace zent::linux_driver::testing
