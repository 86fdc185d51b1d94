// Sending a command stored in the last protocol section of a configuration text of the full
// 32 767 characters, up to the driver call, and the searches that dominate it.
#include <benchmark/benchmark.h>

#include <string>

#include "FullConfig.h"
#include "IdleKavrin.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/ZentMod.h"

namespace {

using zent::bench::FullConfig;
using zent::bench::IdleKavrin;

// The driver is declared before mod because mod is constructed with it. The folder need not exist,
// as the configuration text is assigned in memory.
struct Engine {
    IdleKavrin driver;
    zent::engine::ZentMod mod{"/nonexistent", driver};
    Engine() {
        // The text has to be in place before the settings are read from it. The command reference
        // is split once here, so the timed SendCommand calls, which take no argument, do not
        // include that step.
        mod.ConfigText = FullConfig();
        mod.ReadGeneralSettings();
        mod.SplitCommandReference("LAST&Target");
    }
};

void BM_SendCommand(benchmark::State& state) {
    Engine engine;
    // The exact length is checked first, then one untimed send, so a configuration that fails
    // early cannot pass as a fast result.
    if (engine.mod.ConfigText.size() != static_cast<std::size_t>(zent::engine::kLastPosition) ||
        engine.mod.SendCommand().find("successfully") == std::string::npos) {
        state.SkipWithError("the configuration does not send");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.mod.SendCommand());
}
BENCHMARK(BM_SendCommand)->Unit(benchmark::kMicrosecond);

void BM_FindAfterCommandInLastSection(benchmark::State& state) {
    const std::string text = FullConfig();
    for (auto _ : state) {
        // The fillers are named Key0, Key1 and so on, so the needle first occurs in the LAST
        // section, with only [Template] and [END] behind it; a forward search passes nearly the
        // whole text.
        benchmark::DoNotOptimize(zent::engine::FindAfter(",Target", text, 1));
    }
}
BENCHMARK(BM_FindAfterCommandInLastSection)->Unit(benchmark::kMicrosecond);

void BM_FindAfterMissingNeedle(benchmark::State& state) {
    const std::string text = FullConfig();
    for (auto _ : state) {
        // No section has this name, so the search can give up only after the whole text: the cost
        // of a miss.
        benchmark::DoNotOptimize(zent::engine::FindAfter("[NOSUCH]", text, 1));
    }
}
BENCHMARK(BM_FindAfterMissingNeedle)->Unit(benchmark::kMicrosecond);

void BM_LookupCodeInLastSection(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) benchmark::DoNotOptimize(engine.mod.LookupCode("101010010000"));
}
BENCHMARK(BM_LookupCodeInLastSection)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
