// The receive monitor's decoding work for one tick: a 510-byte capture of a real NEC frame
// through the monitor pipeline, alone and followed by the lookup of its code in a
// configuration text of the largest size (32 767 characters) that stores it last.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MonitorFixtures.h"
#include "zent/engine/DecodeSteps.h"

namespace {

using namespace zent::bench;

struct Bench {
    Bench() : engine(".", sim), capture(NecCapture()) { engine.ConfigText = LargestConfig(); }
    zent::sim::SimKavrin sim;
    ZentMod engine;
    std::string capture;
};

void MonitorPipeline(benchmark::State& state) {
    Bench b;
    if (b.engine.DecodeMonitorCapture(b.capture).Code != kNecCode) {
        state.SkipWithError("the capture does not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.engine.DecodeMonitorCapture(b.capture));
    }
}
BENCHMARK(MonitorPipeline)->Unit(benchmark::kMicrosecond);

void MonitorPipelineWithLookup(benchmark::State& state) {
    Bench b;
    if (b.engine.ConfigText.size() != kLargestConfig ||
        !b.engine.LookupCode(b.engine.DecodeMonitorCapture(b.capture).Code)) {
        state.SkipWithError("the code is not found in the configuration");
        return;
    }
    for (auto _ : state) {
        const zent::engine::MonitorDecode d = b.engine.DecodeMonitorCapture(b.capture);
        benchmark::DoNotOptimize(b.engine.LookupCode(d.Code));
    }
}
BENCHMARK(MonitorPipelineWithLookup)->Unit(benchmark::kMicrosecond);

// The steps one by one, to see where the pipeline's time goes.
void ExpandSamples(benchmark::State& state) {
    Bench b;
    for (auto _ : state) benchmark::DoNotOptimize(zent::engine::ExpandSamples(b.capture));
}
BENCHMARK(ExpandSamples)->Unit(benchmark::kMicrosecond);

void MeasureTiming(benchmark::State& state) {
    Bench b;
    const std::string samples = zent::engine::ExpandSamples(b.capture);
    for (auto _ : state) benchmark::DoNotOptimize(zent::engine::MeasureTiming(samples));
}
BENCHMARK(MeasureTiming)->Unit(benchmark::kMicrosecond);

void BuildMonitorFrame(benchmark::State& state) {
    Bench b;
    const std::string samples = zent::engine::ExpandSamples(b.capture);
    for (auto _ : state) benchmark::DoNotOptimize(zent::engine::BuildMonitorFrame(samples, 10));
}
BENCHMARK(BuildMonitorFrame)->Unit(benchmark::kMicrosecond);

void LookupOnly(benchmark::State& state) {
    Bench b;
    for (auto _ : state) benchmark::DoNotOptimize(b.engine.LookupCode(kNecCode));
}
BENCHMARK(LookupOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
