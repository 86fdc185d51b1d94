// Receiver captures as the driver fills them, through both pipelines: the receive monitor's
// (a 510-byte capture) and the recording view's (a trimmed recording, ending in the lookup of
// the stored command). A hostile capture may give no code; it must never crash or hang.
#include <string>

#include "FuzzCheck.h"
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace {

constexpr std::size_t kMonitorBytes = 510;
// Longer than any recording the remote manager makes, so a recording may fill it all.
constexpr std::size_t kLongestRecording = 4096;

// A few stored commands for the lookups to find (or not).
constexpr const char* kConfig =
    "[General]\r\nCOMPORT= 1\r\nPROTOCOL= 0\r\nPROCDELAY= 10\r\nITYPE= 0\r\nBEEPON= 1\r\n"
    "ZONBO= 0\r\n[NEC]\r\n# NEC\r\nGPROTO=0\r\nSENDPLS=550\r\nREPEAT=50\r\n"
    "BITG= 111111111111111100000000\r\nBIT0= 10\r\nBIT1= 1000\r\nGREPEAT=1\r\n\r\n"
    "G00000000111111110001000011101111,Power\r\n[RC5]\r\n# RC5\r\nGPROTO=2\r\n"
    "SENDPLS=889\r\nREPEAT=0\r\nBITG= 0\r\nBIT0= 10\r\nBIT1= 01\r\nGREPEAT=1\r\n\r\n"
    "G1101001100,Standby\r\n[END]\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = zent::fuzz::AsText(data, size);
    zent::sim::SimKavrin driver;
    zent::engine::ZentMod mod("/nonexistent", driver);
    mod.LoadConfigText(kConfig);
    try {
        std::string capture = bytes.substr(0, kMonitorBytes);
        capture.resize(kMonitorBytes, '\0');
        mod.DecodeMonitorCapture(capture);
        if (const auto trimmed = zent::engine::TrimRecording(bytes.substr(0, kLongestRecording)))
            mod.DecodeRecordedCommand(*trimmed);
    } catch (const zent::engine::ZentError&) {
        // A refusal with the engine's error is an answer.
    }
    return 0;
}
