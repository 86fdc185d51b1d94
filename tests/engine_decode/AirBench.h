// An engine beside a simulated receiver: encodes stored commands, puts them into the air and
// captures them the way the receive monitor and the recording view do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zent/engine/DecodeSteps.h"
#include "zent/engine/PulseText.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine::testing {

// The three built-in kinds with a few commands each, as the protocol editor writes them, and
// a pulse-distance protocol with doubled spaces whose repetitions follow after a gap short
// enough for the analysis to read through.
inline const std::string kTestProtocols =
    "[General]\r\nCOMPORT= 1\r\nPROTOCOL= 0\r\nPROCDELAY= 10\r\nITYPE= 0\r\nBEEPON= 0\r\n"
    "ZONBO= 0\r\n"
    "[NEC]\r\n# NEC TV\r\nGPROTO=0\r\nSENDPLS=550\r\nREPEAT=50\r\n"
    "BITG= 111111111111111100000000\r\nBIT0= 10\r\nBIT1= 1000\r\nGREPEAT=1\r\n\r\n"
    "G00000000111111110001000011101111,Power\r\n"
    "G00000000111111110100000010111111,VolUp\r\n"
    "[SONY]\r\n# SONY TV\r\nGPROTO=1\r\nSENDPLS=550\r\nREPEAT=40\r\n"
    "BITG= 1111\r\nBIT0= 01\r\nBIT1= 011\r\nGREPEAT=40\r\n\r\n"
    "G101010010000,Power\r\n"
    "G010010010000,VolUp\r\n"
    "[RC5]\r\n# RC5 TV\r\nGPROTO=2\r\nSENDPLS=850\r\nREPEAT=150\r\n"
    "BITG= \r\nBIT0= 10\r\nBIT1= 01\r\nGREPEAT=0\r\n\r\n"
    "G11000101001100,Standby\r\n"
    "G11000101010000,VolUp\r\n"
    "[QUICKREP]\r\n# doubled spaces, short gaps\r\nGPROTO=0\r\nSENDPLS=550\r\nREPEAT=20\r\n"
    "BITG= 111111111111111100000000\r\nBIT0= 10\r\nBIT1= 100\r\nGREPEAT=1\r\n\r\n"
    "G101000000101111100010000111011110110100110010110,Power\r\n"
    "[Template]\r\n# template\r\nGPROTO=3\r\nSENDPLS=550\r\nREPEAT=50\r\n"
    "BITG= 111111111111111100000000\r\nBIT0= 10\r\nBIT1= 1000\r\nGREPEAT=1\r\n\r\n"
    "G10,EMPTY\r\n[END]\r\n";

inline constexpr std::int32_t kProcDelay = 10;       // 55 us a sample
inline constexpr std::int64_t kTickMicros = 2000;    // the receive monitor's timer
inline constexpr std::size_t kMonitorBytes = kMonitorCaptureBytes;
using engine::kRecordingBytes;

class AirBench {
public:
    AirBench() : Engine(".", Sim) {
        Engine.ConfigText = kTestProtocols;
        Engine.Settings.ProcDelay = kProcDelay;
    }

    // Mark and space durations of a stored command as the transmitter sends it: the frame
    // and its repetitions, at the protocol's slot length. bits is rewritten for RC5.
    std::vector<std::int32_t> Encode(const std::string& protocol, std::string& bits) {
        if (Engine.ReadProtocolDefinition(protocol, Engine.Protocol) == 0) return {};
        const std::string slots = Engine.BuildPulseString(bits);
        sim::Transmission t;
        t.Bytes = PackPulses(slots);
        t.ByteCount = static_cast<std::int32_t>(t.Bytes.size());
        t.SlotMicros = Engine.Protocol.SendPls;
        return sim::MarkSpaceDurations(t);
    }

    // Timer ticks from now until the line has been idle past untilMicros: an idle line waits
    // for the next tick, an active one is captured and decoded. Every capture's result.
    std::vector<MonitorDecode> Monitor(std::int64_t untilMicros) {
        std::vector<MonitorDecode> results;
        while (Sim.NowMicros() < untilMicros) {
            if (!Engine.ReceiverIdle()) {
                results.push_back(Engine.DecodeMonitorCapture(Engine.CaptureMonitorSamples()));
            }
            Sim.AdvanceMicros(kTickMicros);
        }
        return results;
    }

    // One press of the Record button: the capture, trimmed, through the recording pipeline.
    std::optional<DecodedCommand> Record() {
        const RecordingCapture capture = Engine.CaptureRecording(kStandardReceiver);
        if (capture.Result == 0) return std::nullopt;
        const std::optional<std::string> trimmed = TrimRecording(capture.Buffer);
        if (!trimmed) return std::nullopt;
        return Engine.DecodeRecordedCommand(*trimmed);
    }

    sim::SimKavrin Sim;
    ZentMod Engine;
};

// The test protocols without their [General] section, for a configuration of one's own.
inline std::string TestProtocolSections() { return kTestProtocols.substr(kTestProtocols.find("[NEC]")); }

// One NEC frame as a remote sends it, without repetition: lead-in 9 ms / 4.5 ms, 32 or any
// other number of bits, end mark.
inline std::vector<std::int32_t> NecFrame(const std::string& bits) {
    std::vector<std::int32_t> durations = {9000, 4500};
    for (char bit : bits) {
        durations.push_back(560);
        durations.push_back(bit == '1' ? 1690 : 560);
    }
    durations.push_back(560);
    return durations;
}

inline std::int64_t TotalMicros(const std::vector<std::int32_t>& durations) {
    std::int64_t total = 0;
    for (std::int32_t d : durations) total += d;
    return total;
}

}  // namespace zent::engine::testing
