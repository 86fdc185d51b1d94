// The receiver's sampling model against the calibration: a held SONY key recorded while
// ProcDelay steps up measures a unit of 10 samples over a band of values before it falls to 9,
// and the middle of that band samples about every 55 us, the period the recording view assumes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AirBench.h"

namespace zent::engine {
namespace {

// A SONY remote's "1" key (command 0, address 1): a 2400 us leader, 600 us units, a frame
// every 45 ms while the key is held.
std::vector<std::int32_t> SonyKeyOne() {
    std::vector<std::int32_t> frame{2400};
    for (char bit : std::string("000000010000")) {
        frame.push_back(600);
        frame.push_back(bit == '1' ? 1200 : 600);
    }
    return frame;
}

struct Band {
    std::int16_t Start = 0;  // the first ProcDelay that measured 10 samples
    std::int16_t End = 0;    // the ProcDelay that then measured 9
};

// The calibration's stepping: record 100 bytes, analyse; a unit of 10 starts the band (not at
// ProcDelay 0), a 9 after it ends the band, a 9 before it or a failed analysis records again,
// anything else steps up. No band by 70, or a unit under 10 at 0: std::nullopt.
std::optional<Band> Calibrate(testing::AirBench& bench) {
    std::string buffer(150, '\0');
    Band band;
    std::int16_t procDelay = 0;
    for (int capture = 0; capture < 1000; ++capture) {
        bench.Engine.Settings.ProcDelay = procDelay;
        if (bench.Engine.RecordInto(buffer, 100, kStandardReceiver) == 0) return std::nullopt;
        if (!bench.Engine.AnalyseTiming(ExpandSamples(buffer))) continue;
        const std::int16_t unit = bench.Engine.UnitLength;
        if (procDelay == 0 && unit < 10) return std::nullopt;
        if (procDelay > 70) return std::nullopt;
        if (unit == 10 && band.Start == 0) band.Start = procDelay;
        if (unit == 9) {
            if (band.Start == 0) continue;
            band.End = procDelay;
            return band;
        }
        ++procDelay;
    }
    return std::nullopt;
}

TEST(CalibrationBand, AHeldSonyKeyFindsABandAroundFiftyFiveMicroseconds) {
    for (std::uint64_t seed : {sim::kDefaultJitterSeed, std::uint64_t{1}, std::uint64_t{2},
                               std::uint64_t{3}}) {
        testing::AirBench bench;
        bench.Sim.SetJitterSeed(seed);
        ASSERT_TRUE(bench.Sim.PutHeldKeyFor(SonyKeyOne(), 45'000, 60'000'000).Ok);

        const std::optional<Band> band = Calibrate(bench);
        ASSERT_TRUE(band) << "seed " << seed;
        EXPECT_GE(band->End - band->Start, 2) << "seed " << seed << ": a band, not one value";
        const std::int32_t result = band->Start + (band->End - band->Start) / 2;
        const double period = bench.Sim.SamplePeriodMicros(result);
        EXPECT_GE(period, 50.0) << "seed " << seed << ", ProcDelay " << result;
        EXPECT_LE(period, 60.0) << "seed " << seed << ", ProcDelay " << result;
    }
}

// Whatever seed the receiver's jitter has, the calibration gives a ProcDelay from 0 to 20, the
// range over which the monitor's recognition is measured, and the monitor decodes every family's
// first frame at it.
TEST(CalibrationBand, TheResultIsAWorkingProcDelayFrom0To20) {
    const std::pair<const char*, const char*> stored[] = {
        {"NEC", "00000000111111110001000011101111"}, {"SONY", "101010010000"}, {"RC5", "11000101001100"}};
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        testing::AirBench bench;
        bench.Sim.SetJitterSeed(seed);
        ASSERT_TRUE(bench.Sim.PutHeldKeyFor(SonyKeyOne(), 45'000, 60'000'000).Ok);
        const std::optional<Band> band = Calibrate(bench);
        ASSERT_TRUE(band) << "seed " << seed;
        const std::int16_t result = static_cast<std::int16_t>(band->Start + (band->End - band->Start) / 2);
        EXPECT_GE(result, 0) << "seed " << seed;
        EXPECT_LE(result, 20) << "seed " << seed;
        for (const auto& [protocol, code] : stored) {
            testing::AirBench receiver;
            receiver.Engine.Settings.ProcDelay = result;
            std::string bits = code;
            const std::vector<std::int32_t> signal = receiver.Encode(protocol, bits);
            ASSERT_TRUE(receiver.Sim.PutSignal(signal, 1000).Ok);
            const std::vector<MonitorDecode> captures = receiver.Monitor(1000 + testing::TotalMicros(signal));
            ASSERT_FALSE(captures.empty()) << protocol << " at ProcDelay " << result;
            EXPECT_EQ(captures.front().Outcome, MonitorOutcome::Decoded) << protocol << " at ProcDelay " << result;
            EXPECT_EQ(captures.front().Code, code) << protocol << " at ProcDelay " << result;
        }
    }
}

}  // namespace
}  // namespace zent::engine
