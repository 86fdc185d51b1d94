// What the receive monitor's benchmarks share: a real NEC frame as IRMonitor captures it on
// the simulated receiver, and a configuration text of the largest size (32 767 characters)
// that stores its code last.
#pragma once

#include <string>
#include <vector>

#include "zent/engine/PulseText.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::bench {

using zent::engine::ZentMod;

inline constexpr const char* kNecCode = "00000000111111110001000011101111";
inline constexpr std::size_t kLargestConfig = 32767;

inline const std::string kGeneral =
    "[General]\r\nCOMPORT= 1\r\nPROTOCOL= 0\r\nPROCDELAY= 10\r\nITYPE= 0\r\nBEEPON= 0\r\n"
    "ZONBO= 0\r\n";
inline const std::string kNecSection =
    "[NEC]\r\n# NEC TV\r\nGPROTO=0\r\nSENDPLS=550\r\nREPEAT=50\r\n"
    "BITG= 111111111111111100000000\r\nBIT0= 10\r\nBIT1= 1000\r\nGREPEAT=1\r\n\r\n";
inline const std::string kEnd = "[END]\r\n";

// A 32-bit code that differs from the NEC code in its last eight bits.
inline std::string FillerCode(int n) {
    std::string code = std::string(kNecCode).substr(0, 24);
    for (int bit = 7; bit >= 0; --bit) code += ((n >> bit) & 1) ? '1' : '0';
    return code == kNecCode ? FillerCode(n + 1) : code;
}

// Protocol sections full of other commands, then the NEC section whose last command is the
// one captured, padded to exactly the largest size.
inline std::string LargestConfig() {
    std::string before = kGeneral;
    const std::string tail = kNecSection + "G" + kNecCode + ",Power\r\n" + kEnd;
    int section = 0;
    int command = 0;
    while (before.size() + tail.size() < kLargestConfig - 200) {
        if (command % 40 == 0) {
            before += "[P" + std::to_string(section++) + "]\r\n# filler\r\nGPROTO=0\r\nSENDPLS=550\r\n"
                      "REPEAT=50\r\nBITG= 1\r\nBIT0= 10\r\nBIT1= 1000\r\nGREPEAT=1\r\n\r\n";
        }
        before += "G" + FillerCode(command % 256) + ",C" + std::to_string(command) + "\r\n";
        ++command;
    }
    const std::size_t padding = kLargestConfig - before.size() - tail.size() - 2;
    return before + std::string(padding, ' ') + "\r\n" + tail;
}

// What IRMonitor fills while the NEC command is received, from its first mark on.
inline std::string NecCapture() {
    zent::sim::SimKavrin sim;
    ZentMod engine(".", sim);
    engine.ConfigText = kGeneral + kNecSection + "G" + kNecCode + ",Power\r\n" + kEnd;
    engine.ReadProtocolDefinition("NEC", engine.Protocol);
    std::string bits = kNecCode;
    zent::sim::Transmission t;
    t.Bytes = zent::engine::PackPulses(engine.BuildPulseString(bits));
    t.ByteCount = static_cast<std::int32_t>(t.Bytes.size());
    t.SlotMicros = engine.Protocol.SendPls;
    sim.PutSignal(zent::sim::MarkSpaceDurations(t));
    engine.Settings.ProcDelay = 10;
    return engine.CaptureMonitorSamples();
}

}  // namespace zent::bench
