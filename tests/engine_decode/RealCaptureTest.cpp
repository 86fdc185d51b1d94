// Key presses of real remotes, recorded by real receivers (marks stretched, spaces shortened,
// clocks off): through the receive monitor at every ProcDelay a calibration gives. Exact and
// with +-20 us of edge jitter, each decodes to its true code or to nothing; with +-60 us, never
// to a code of another family (the rate of other codes of its own family is printed).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "AirBench.h"
#include "zent/sim/PulseSpace.h"

namespace zent::engine {
namespace {

using testing::AirBench;

std::string CaptureText(const std::string& name) {
    std::ifstream in(std::string(ZENT_SOURCE_DIR) + "/tests/engine_decode/captures/" + name + ".txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RealCapture {
    const char* Name;
    std::int16_t Family;          // kFamilyUnknown: none of the three
    std::set<std::string> Codes;  // the true code, and a reading every press gives alike
};

// index.json's true bits. The Panasonic header's space is read as a leading 1 bit by every
// press alike, so that reading is the key's stored code; RC6 is none of the three families.
const RealCapture kCaptures[] = {
    {"ire_gc_jvc_C2B8", 0, {"1100001010111000"}},
    {"irmp_nec_ff00_07", 0, {"00000000111111111110000000011111"}},
    {"irmp_samsung32_tv_power", 0, {"11100000111000000100000010111111"}},
    {"irmp_kaseikyo_panasonic_power", 0, {"010000000000010000001101000000001011110010110001",
                                       "1010000000000010000001101000000001011110010110001"}},
    {"irmp_sony12_tv_power", 1, {"101010010000"}},
    {"irmp_rc5_a0_c1", 2, {"11000000000001"}},
    {"irmp_rc6_a0_c1", kFamilyUnknown, {}},
};

// Up to this jitter every reading must be the true code.
constexpr std::int32_t kMostExactJitter = 20;

struct Reading {
    int Captures = 0, Right = 0, WrongSameFamily = 0;
    std::map<std::string, int> Wrong;  // codes of another family, or any wrong code when exact
};

Reading ReadThrough(const std::string& text, std::int32_t procDelay, std::int32_t jitter, std::uint64_t seed,
                    const RealCapture& capture) {
    Reading r;
    AirBench bench;
    bench.Engine.Settings.ProcDelay = procDelay;
    bench.Sim.SetJitterMicros(jitter);
    bench.Sim.SetJitterSeed(seed);
    const sim::ParsedSignal signal = sim::ParsePulseSpaceText(text);
    EXPECT_TRUE(signal.Ok);
    bench.Sim.PutSignal(signal.Durations, bench.Sim.NowMicros() + 1000);
    for (const MonitorDecode& d : bench.Monitor(bench.Sim.NowMicros() + testing::TotalMicros(signal.Durations) + 300'000)) {
        ++r.Captures;
        if (d.Outcome != MonitorOutcome::Decoded) continue;
        if (capture.Codes.count(d.Code)) ++r.Right;
        else if (jitter > kMostExactJitter && d.CodingFamily == capture.Family) ++r.WrongSameFamily;
        else ++r.Wrong[std::to_string(d.CodingFamily) + " " + d.Code];
    }
    return r;
}

TEST(RealCaptures, EachDecodesToItsTrueCodeOrToNothing) {
    for (const RealCapture& c : kCaptures) {
        for (const char* suffix : {"", "_x3"}) {
            const std::string name = std::string(c.Name) + suffix;
            const std::string text = CaptureText(name);
            ASSERT_FALSE(text.empty()) << name;
            for (std::int32_t jitter : {0, 20, 60}) {
                int right = 0, runs = 0, wrong = 0;
                for (std::int32_t procDelay = 0; procDelay <= 20; ++procDelay) {
                    for (std::uint64_t seed = 1; seed <= (jitter == 0 ? 1u : 5u); ++seed) {
                        const Reading r = ReadThrough(text, procDelay, jitter, seed * 7919 + procDelay, c);
                        ++runs;
                        right += r.Right > 0;
                        wrong += r.WrongSameFamily > 0;
                        for (const auto& [code, count] : r.Wrong)
                            ADD_FAILURE() << name << " ProcDelay " << procDelay << " jitter " << jitter
                                          << " read " << code << " (" << count << "x)";
                    }
                }
                std::printf("%s jitter %d: read in %d of %d runs, misread in %d\n", name.c_str(), jitter, right,
                            runs, wrong);
            }
        }
    }
}

}  // namespace
}  // namespace zent::engine
