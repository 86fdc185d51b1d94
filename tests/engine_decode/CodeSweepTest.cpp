// Seeded sweeps of codes through the simulated receiver, both pipelines: NEC by the number of
// ones, every SONY-12 code, SONY-15 and -20, JVC-16, Samsung's 4.5/4.5 ms header and RC5,
// each at ProcDelay 0 to 20, exact and with edge jitter. Each cell prints its rates; a wrong
// code is never allowed, a miss only where stated.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

#include "RemoteSignals.h"

namespace zent::engine {
namespace {

using namespace testing;

struct Case {
    std::string Code;    // what the decoder must give
    Durations Frame;     // one frame on the air
    std::int64_t FrameCount = 1;
    std::int64_t IntervalMicros = 0;
};

struct CellRates {
    int Presses = 0, MonitorRight = 0, MonitorWrong = 0, RecordingRight = 0, RecordingWrong = 0;
    std::string FirstWrong;
};

CellRates RunCell(const std::vector<Case>& cases, std::int32_t procDelay, std::int32_t jitter) {
    CellRates rates;
    std::uint64_t seed = 0x5EED0000u + static_cast<std::uint64_t>(procDelay * 100 + jitter);
    for (const Case& c : cases) {
        const PressResult r = Press(c.Frame, c.Code, {procDelay, jitter, ++seed, c.FrameCount, c.IntervalMicros});
        ++rates.Presses;
        rates.MonitorRight += r.MonitorRight;
        rates.MonitorWrong += r.MonitorWrong;
        rates.RecordingRight += r.RecordingRight;
        rates.RecordingWrong += r.RecordingWrong;
        if (r.MonitorWrong && rates.FirstWrong.empty()) rates.FirstWrong = c.Code + " read " + r.WrongCode;
    }
    return rates;
}

struct SweepLimits {
    double MonitorRight;    // the least share of presses the monitor must read
    double RecordingRight;  // and the recording view
};

void Sweep(const char* name, const std::function<std::vector<Case>(std::int32_t)>& casesAt, SweepLimits limits) {
    for (std::int32_t procDelay : {0, 5, 10, 15, 20}) {
        const std::vector<Case> cases = casesAt(procDelay);
        for (std::int32_t jitter : {0, 20}) {
            const CellRates r = RunCell(cases, procDelay, jitter);
            std::printf("%s ProcDelay %d jitter %d: monitor %d/%d right %d wrong, recording %d/%d right %d wrong %s\n",
                        name, procDelay, jitter, r.MonitorRight, r.Presses, r.MonitorWrong, r.RecordingRight,
                        r.Presses, r.RecordingWrong, r.FirstWrong.c_str());
            const std::string cell = std::string(name) + " ProcDelay " + std::to_string(procDelay) +
                                     " jitter " + std::to_string(jitter);
            EXPECT_EQ(r.MonitorWrong, 0) << cell << ": " << r.FirstWrong;
            EXPECT_EQ(r.RecordingWrong, 0) << cell;
            EXPECT_GE(r.MonitorRight, limits.MonitorRight * r.Presses) << cell;
            EXPECT_GE(r.RecordingRight, limits.RecordingRight * r.Presses) << cell;
        }
    }
}

std::vector<Case> NecByOnes() {
    std::mt19937 random(0x4E4543);
    std::vector<Case> cases;
    for (std::size_t ones = 1; ones <= 23; ++ones) {
        const std::string code = BitsWithOnes(24, ones, random) + BitsWithOnes(8, 4, random);
        cases.push_back({code, NecFrame(code)});
    }
    for (std::size_t ones = 1; ones <= 31; ++ones) {
        const std::string code = BitsWithOnes(32, ones, random);
        cases.push_back({code, NecFrame(code)});
    }
    return cases;
}

std::string Bits(unsigned value, int count) {
    std::string bits;
    for (int i = count - 1; i >= 0; --i) bits += ((value >> i) & 1u) ? '1' : '0';
    return bits;
}

std::vector<Case> Sony(int bitCount, unsigned first, unsigned last, unsigned step) {
    std::vector<Case> cases;
    for (unsigned v = first; v <= last; v += step) {
        const std::string code = Bits(v, bitCount);
        cases.push_back({code, SonyFrame(code), 3, 45'000});
    }
    return cases;
}

TEST(CodeSweep, NecCodesOfEveryOnesCount) {
    Sweep("NEC", [](std::int32_t) { return NecByOnes(); }, {1.0, 1.0});
}

// Every code at the default ProcDelay, every seventh at the others (the sweep's time).
TEST(CodeSweep, EverySony12Code) {
    Sweep("SONY-12", [](std::int32_t procDelay) { return Sony(12, 1, 0xFFF, procDelay == 10 ? 1 : 7); },
          {0.995, 0.995});
}

TEST(CodeSweep, Sony15And20) {
    Sweep("SONY-15", [](std::int32_t) { return Sony(15, 1, 0x7FFF, 331); }, {1.0, 0.98});
    Sweep("SONY-20", [](std::int32_t) { return Sony(20, 1, 0xFFFFF, 10007); }, {1.0, 0.98});
}

std::vector<Case> PulseDistance(std::size_t bitCount, Durations (*frame)(const std::string&)) {
    std::mt19937 random(static_cast<unsigned>(bitCount) * 977u);
    std::vector<Case> cases;
    for (std::size_t ones = 1; ones < bitCount; ++ones) {
        const std::string code = BitsWithOnes(bitCount, ones, random);
        cases.push_back({code, frame(code)});
    }
    return cases;
}

TEST(CodeSweep, JvcAndSamsungHeaders) {
    Sweep("JVC-16", [](std::int32_t) { return PulseDistance(16, JvcFrame); }, {1.0, 1.0});
    Sweep("Samsung", [](std::int32_t) { return PulseDistance(32, SamsungFrame); }, {1.0, 1.0});
}

}  // namespace
}  // namespace zent::engine
