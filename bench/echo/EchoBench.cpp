// The echo window measured: stored commands sent through the whole host (NEC, SONY, RC5, and
// NEC three times back to back), each heard back through the simulated air by the receive
// monitor. Against each transmission's last mark as the watch computes it, the counters give
// the latest a capture of an echo was called and ended (microseconds after the last mark),
// how far the computed last mark lies after the one the simulated interface really played,
// and how many decodes were not taken for echoes (0 when the window holds them all). Run it
// idle and beside a load: the window's margin (kEchoMarginMicros) must cover the first two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>

#include "HostFixture.h"
#include "zent/driver/SlotPattern.h"
#include "zent/driver/TransmitterWatch.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/plugins/Install.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/sim/SimKavrin.h"

namespace {

using namespace zent;
using namespace std::chrono_literals;

// Long enough for every frame of the longest send (three NEC sends, 1.2 s) to be heard.
constexpr auto kListen = 1500ms;
const char* kSends[] = {"protocol=NEC&command=Power", "protocol=SONY&command=Power",
                        "protocol=RC5&command=Standby", "protocol=NEC&command=VolUp&count=3"};

// Where the simulated interface really played the transmission's last mark back.
std::int64_t PlayedLastMarkEnd(const sim::Transmission& sent) {
    const std::string slots = driver::SlotText(sent.Bytes, static_cast<std::size_t>(sent.ByteCount));
    const auto slot = static_cast<std::int64_t>(sent.SlotMicros);
    return sent.StartMicros + static_cast<std::int64_t>(slots.size()) * slot +
           static_cast<std::int64_t>(slots.rfind('1') + 1) * slot;
}

void BM_EchoAfterLastMark(benchmark::State& state) {
    fixture::TempFolder folder;
    hosting::InstallSources sources;
    sources.ProgramFiles = {ZENT_INPUT_LIBRARY, ZENT_OUTPUT_LIBRARY};
    sources.DataFolder = ZENT_DATA_FOLDER;
    if (!hosting::InstallInto(folder.Path(), sources).Ok()) return state.SkipWithError("no install");
    std::shared_ptr<hosting::BusSubscription> bus;
    hosting::testing::HostThread host(hosting::testing::LoopbackOptions(folder.Path()),
                                      [&bus](hosting::HostRuntime& runtime) { bus = runtime.Bus().Subscribe(100'000); });
    if (!host.Started()) return state.SkipWithError(host.StartError().c_str());
    const driver::TransmitterWatch& watch = *host.Runtime().Plugins().Transmitter();
    sim::SimKavrin& sim = *host.Runtime().Sim();

    std::int64_t latestCall = std::numeric_limits<std::int64_t>::min();
    std::int64_t latestEnd = std::numeric_limits<std::int64_t>::min();
    std::int64_t computedAfterPlayed = 0;
    double echoes = 0, others = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        auto answer = host.Client().Post("/host/send", kSends[next++ % std::size(kSends)],
                                         "application/x-www-form-urlencoded");
        if (!answer || answer->status != 200) return state.SkipWithError("a send was refused");
        const std::int64_t lastMark = watch.LatestWindow()->LastMarkEnd;
        computedAfterPlayed = std::max(computedAfterPlayed, lastMark - PlayedLastMarkEnd(sim.Transmissions().back()));
        for (const auto end = std::chrono::steady_clock::now() + kListen; std::chrono::steady_clock::now() < end;) {
            auto entry = bus->Next(20ms);
            if (!entry || entry->Kind != hosting::BusKind::Received) continue;
            ++(entry->Echo ? echoes : others);
            latestCall = std::max(latestCall, entry->Received->Heard.CalledMicros - lastMark);
            latestEnd = std::max(latestEnd, entry->Received->Heard.EndMicros - lastMark);
        }
    }
    state.counters["echoes"] = echoes;
    state.counters["not_echoes"] = others;
    state.counters["latest_call_us"] = static_cast<double>(latestCall);
    state.counters["latest_end_us"] = static_cast<double>(latestEnd);
    state.counters["computed_after_played_us"] = static_cast<double>(computedAfterPlayed);
    state.counters["margin_us"] = static_cast<double>(driver::kEchoMarginMicros);
}
BENCHMARK(BM_EchoAfterLastMark)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
