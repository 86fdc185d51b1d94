// "pulse N" / "space N" text as Linux IR tools print it: parsed, written back and parsed
// again to the same durations, and a short signal sampled by the simulated receiver and
// decoded as the receive monitor does.
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/PulseSpace.h"
#include "zent/sim/SimKavrin.h"

namespace {

using zent::fuzz::Require;

constexpr std::size_t kMonitorBytes = 510;
// Signals sampled by the receiver; a longer one only costs time.
constexpr std::int64_t kLongestSampledMicros = 1'000'000;
constexpr std::int32_t kProcDelay = 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zent::sim::ParsedSignal parsed =
        zent::sim::ParsePulseSpaceText(zent::fuzz::AsText(data, size));
    Require(parsed.Ok == parsed.Error.empty(), "a refusal without its reason, or a reason kept");
    if (!parsed.Ok) return 0;
    const zent::sim::ParsedSignal again =
        zent::sim::ParsePulseSpaceText(zent::sim::PulseSpaceText(parsed.Durations));
    Require(again.Ok && again.Durations == parsed.Durations,
            "written back, the durations read differently");

    const std::int64_t total = std::accumulate(parsed.Durations.begin(), parsed.Durations.end(),
                                               std::int64_t{0});
    if (parsed.Durations.empty() || total > kLongestSampledMicros) return 0;
    zent::sim::SimKavrin driver;
    if (!driver.PutSignal(parsed.Durations).Ok) return 0;
    std::string capture(kMonitorBytes, '\0');
    driver.IRMonitor(capture, kProcDelay);
    zent::engine::ZentMod mod("/nonexistent", driver);
    try {
        mod.DecodeMonitorCapture(capture);
    } catch (const zent::engine::ZentError&) {
    }
    return 0;
}
