// A key pressed on the virtual remote until its line reaches a LIRC client, through the whole
// host: the simulated air, the input plug-in's receive monitor, the event bus and the lircd
// socket, against the time the press itself takes on the air. Each iteration is one press;
// the counters are the per-press medians and 95th percentiles in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "KeyPress.h"
#include "LircdFixture.h"
#include "zent/bridges/lircd/LircdOutlet.h"
#include "zent/engine/ZentMod.h"
#include "zent/hosting/plugins/Install.h"
#include "zent/sim/SimKavrin.h"

namespace {

using namespace zent;
using namespace std::chrono_literals;

// Longer than the receive monitor's hold gap (650 ms), so that each press is a new one.
constexpr auto kBetweenPresses = 800ms;

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void BM_PressToClient(benchmark::State& state) {
    fixture::TempFolder folder;
    hosting::InstallSources sources;
    sources.ProgramFiles = {ZENT_INPUT_LIBRARY, ZENT_OUTPUT_LIBRARY};
    sources.DataFolder = ZENT_DATA_FOLDER;
    if (!hosting::InstallInto(folder.Path(), sources).Ok()) return state.SkipWithError("no install");
    hosting::HostOptions options = hosting::testing::LoopbackOptions(folder.Path());
    options.Lircd.SocketPath = folder.Path() / "lircd";
    hosting::testing::HostThread host(options, [&options](hosting::HostRuntime& runtime) {
        runtime.AddOutlet(bridges::lircd::LircdOutlet(options.Lircd));
    });
    if (!host.Started()) return state.SkipWithError(host.StartError().c_str());
    bridges::lircd::testing::RawClient client(*options.Lircd.SocketPath);
    if (!client.Connected()) return state.SkipWithError("the lircd socket is not served");

    const std::vector<std::int32_t> frame = fixture::KeyFrame(folder.Path(), "SONY&Power");
    const double airMicros = std::accumulate(frame.begin(), frame.end(), 0.0);
    const std::string line = "0000000000000a90 00 Power SONY\n";
    // The monitor may still be starting: presses until one comes through, then a pause.
    bool through = false;
    for (int attempt = 0; attempt < 5 && !through; ++attempt) {
        host.Runtime().Sim()->PutSignal(frame);
        through = client.ReadUntil(line, 2s).find(line) != std::string::npos;
    }
    if (!through) return state.SkipWithError("no press reached the client");
    std::this_thread::sleep_for(kBetweenPresses);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto pressed = std::chrono::steady_clock::now();
        host.Runtime().Sim()->PutSignal(frame);
        const std::string got = client.ReadUntil(line, 5s);
        if (got.size() < line.size() || got.compare(got.size() - line.size(), line.size(), line) != 0)
            return state.SkipWithError(("the press did not reach the client: " + got).c_str());
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - pressed).count());
        state.PauseTiming();
        std::this_thread::sleep_for(kBetweenPresses);
        state.ResumeTiming();
    }
    state.counters["air_us"] = airMicros;
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p95_us"] = Percentile(micros, 0.95);
}
BENCHMARK(BM_PressToClient)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
