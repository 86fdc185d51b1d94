// Frames shaped as real remotes send them, and a receiver that treats them as real ones do:
// edge jitter, marks stretched and spaces shortened by a demodulating receiver, frames held.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AirBench.h"

namespace zent::engine::testing {

using Durations = std::vector<std::int32_t>;

// Pulse distance: a leader, then a mark and a short or long space a bit, then an end mark.
inline Durations PulseDistanceFrame(const std::string& bits, std::int32_t leadMark, std::int32_t leadSpace,
                                    std::int32_t mark, std::int32_t zero, std::int32_t one) {
    Durations d{leadMark, leadSpace};
    for (char bit : bits) {
        d.push_back(mark);
        d.push_back(bit == '1' ? one : zero);
    }
    d.push_back(mark);
    return d;
}

inline Durations JvcFrame(const std::string& bits) { return PulseDistanceFrame(bits, 8400, 4200, 526, 526, 1574); }
inline Durations SamsungFrame(const std::string& bits) { return PulseDistanceFrame(bits, 4500, 4500, 560, 560, 1690); }

// Pulse width (SONY): a 2.4 ms leader, then a space and a short or long mark a bit.
inline Durations SonyFrame(const std::string& bits) {
    Durations d{2400};
    for (char bit : bits) {
        d.push_back(600);
        d.push_back(bit == '1' ? 1200 : 600);
    }
    return d;
}

// Biphase (RC5): each bit a half-bit pair, "1" space then mark, "0" mark then space; the
// line is idle (space) before the first bit's half.
inline Durations Rc5Frame(const std::string& bits) {
    constexpr std::int32_t kHalf = 889;
    std::vector<bool> halves;
    for (char bit : bits) {
        halves.push_back(bit == '0');
        halves.push_back(bit == '1');
    }
    Durations d;
    std::size_t i = 0;
    while (i < halves.size() && !halves[i]) ++i;  // leading idle half
    while (i < halves.size()) {
        const bool level = halves[i];
        std::int32_t length = 0;
        while (i < halves.size() && halves[i] == level) {
            length += kHalf;
            ++i;
        }
        if (level || i < halves.size()) d.push_back(length);
    }
    return d;
}

// A demodulating receiver: every mark longer and every space shorter by stretch us.
inline Durations Stretched(Durations d, std::int32_t stretch) {
    for (std::size_t i = 0; i < d.size(); ++i) d[i] += (i % 2 == 0) ? stretch : -stretch;
    return d;
}

// Seeded bit strings: count bits of which ones are 1, at random places.
inline std::string BitsWithOnes(std::size_t count, std::size_t ones, std::mt19937& random) {
    std::string bits(count, '0');
    for (std::size_t i = 0; i < ones; ++i) bits[i] = '1';
    std::shuffle(bits.begin(), bits.end(), random);
    return bits;
}

// What the receive monitor and the recording view made of one press.
struct PressResult {
    bool MonitorRight = false;   // some capture gave the true code, accepted
    bool MonitorWrong = false;   // some capture gave another code, accepted
    std::int16_t WrongFamily = 0;
    std::string WrongCode;
    bool RecordingRight = false;
    bool RecordingWrong = false;
};

struct PressSetup {
    std::int32_t ProcDelay = 10;
    std::int32_t JitterMicros = 0;
    std::uint64_t Seed = 1;
    std::int64_t FrameCount = 1;
    std::int64_t IntervalMicros = 0;  // start to start, for FrameCount > 1
};

// Every capture the receive monitor takes while the key is held, decoded.
inline std::vector<MonitorDecode> MonitorPress(const Durations& frame, const PressSetup& setup) {
    AirBench bench;
    bench.Engine.Settings.ProcDelay = setup.ProcDelay;
    bench.Sim.SetJitterMicros(setup.JitterMicros);
    bench.Sim.SetJitterSeed(setup.Seed);
    const std::int64_t interval = std::max<std::int64_t>(setup.IntervalMicros, TotalMicros(frame) + 1);
    const std::int64_t start = bench.Sim.NowMicros() + 1000;
    bench.Sim.PutHeldKey(frame, interval, setup.FrameCount, start);
    return bench.Monitor(start + setup.FrameCount * interval + 300'000);
}

// One press of the Record button while the key is held, with a fresh receiver.
inline std::optional<DecodedCommand> RecordPress(const Durations& frame, const PressSetup& setup) {
    AirBench bench;
    bench.Engine.Settings.ProcDelay = setup.ProcDelay;
    bench.Sim.SetJitterMicros(setup.JitterMicros);
    bench.Sim.SetJitterSeed(setup.Seed + 7);
    const std::int64_t interval = std::max<std::int64_t>(setup.IntervalMicros, TotalMicros(frame) + 1);
    bench.Sim.PutHeldKey(frame, interval, setup.FrameCount, bench.Sim.NowMicros() + 30'000);
    return bench.Record();
}

// The press through the monitor and through one recording.
inline PressResult Press(const Durations& frame, const std::string& trueCode, const PressSetup& setup) {
    PressResult r;
    for (const MonitorDecode& d : MonitorPress(frame, setup)) {
        if (d.Outcome != MonitorOutcome::Decoded) continue;
        if (d.Code == trueCode) {
            r.MonitorRight = true;
        } else {
            r.MonitorWrong = true;
            r.WrongFamily = d.CodingFamily;
            r.WrongCode = d.Code;
        }
    }
    const std::optional<DecodedCommand> d = RecordPress(frame, setup);
    if (d && d->Outcome == RecordingOutcome::Decoded) {
        r.RecordingRight = d->Code == trueCode;
        r.RecordingWrong = !r.RecordingRight;
    }
    return r;
}

}  // namespace zent::engine::testing
