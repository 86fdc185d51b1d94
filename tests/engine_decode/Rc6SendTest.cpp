// RC6 sent: a protocol section of kind 4 builds the leader, the bits (the trailer's halves
// two slots long), and whole frames as repetitions; the toggle flips with each press and stays
// within one; what is sent is read back by the receive monitor as the stored command.
#include <gtest/gtest.h>

#include "AirBench.h"

namespace zent::engine {
namespace {

using testing::AirBench;
using testing::TotalMicros;

// RC6 as the protocol editor's kind defaults write it.
const std::string kRc6Section =
    "[RC6]\r\n# RC6 mode 0\r\nGPROTO=4\r\nSENDPLS=444\r\nREPEAT=190\r\n"
    "BITG= 11111100\r\nBIT0= 01\r\nBIT1= 10\r\nGREPEAT=190\r\n\r\n"
    "G100000000000000001100,Power\r\n"
    "G1110000000000000000000000000011110000,Mce\r\n";

std::string WithRc6(const std::string& config) {
    std::string text = config;
    text.insert(text.find("[Template]"), kRc6Section);
    return text;
}

// Slots of bits: "1" = "10", "0" = "01", the fifth bit's slots doubled.
std::string Rc6Slots(const std::string& bits) {
    std::string slots;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const std::string half = bits[i] == '1' ? "10" : "01";
        slots += i == 4 ? std::string(2, half[0]) + std::string(2, half[1]) : half;
    }
    return slots;
}

TEST(Rc6Send, AFrameAndFourWholeFramesEachPressTheToggleFlippedPerPress) {
    AirBench bench;
    bench.Engine.ConfigText = WithRc6(bench.Engine.ConfigText);
    ASSERT_NE(bench.Engine.ReadProtocolDefinition("RC6", bench.Engine.Protocol), 0);
    for (const char toggle : {'1', '0', '1'}) {
        std::string bits = "100000000000000001100";
        const std::string slots = bench.Engine.BuildPulseString(bits);
        EXPECT_EQ(bits[4], toggle);  // the caller's bits carry the toggle sent
        std::string sent = "100000000000000001100";
        sent[4] = toggle;
        const std::string frame = "11111100" + Rc6Slots(sent);
        std::string expected = frame;
        for (int i = 0; i < 4; ++i) expected += std::string(190, '0') + frame;
        EXPECT_EQ(slots, expected) << "toggle " << toggle;
    }
}

TEST(Rc6Send, TheMediaCentreFormTogglesBit15OfItsData) {
    AirBench bench;
    bench.Engine.ConfigText = WithRc6(bench.Engine.ConfigText);
    ASSERT_NE(bench.Engine.ReadProtocolDefinition("RC6", bench.Engine.Protocol), 0);
    std::string first = "1110000000000000000000000000011110000";
    std::string second = first;
    bench.Engine.BuildPulseString(first);
    bench.Engine.BuildPulseString(second);
    EXPECT_EQ(first[21], '1');
    EXPECT_EQ(second[21], '0');
    EXPECT_EQ(first[4], '0');  // the trailer stays as stored
}

TEST(Rc6Send, WhatIsSentIsReadBackAsTheStoredCommand) {
    for (const char* code : {"100000000000000001100", "1110000000000000000000000000011110000"}) {
        AirBench bench;
        bench.Engine.ConfigText = WithRc6(bench.Engine.ConfigText);
        std::string bits = code;
        const std::vector<std::int32_t> signal = bench.Encode("RC6", bits);
        ASSERT_FALSE(signal.empty());
        ASSERT_TRUE(bench.Sim.PutSignal(signal, bench.Sim.NowMicros() + 1000).Ok);
        bool read = false;
        for (const MonitorDecode& d : bench.Monitor(bench.Sim.NowMicros() + TotalMicros(signal) + 300'000)) {
            if (d.Outcome != MonitorOutcome::Decoded) continue;
            EXPECT_EQ(d.CodingFamily, kFamilyRc6) << code;
            EXPECT_EQ(d.Code, code);
            read = read || d.Code == code;
        }
        EXPECT_TRUE(read) << code;
        ASSERT_TRUE(bench.Engine.LookupCode(code));
        EXPECT_EQ(bench.Engine.CurrentProtocol, "RC6");
    }
}

}  // namespace
}  // namespace zent::engine
