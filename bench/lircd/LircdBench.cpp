// How long a received key takes from the host's event bus to a LIRC client's socket, and how
// many clients it reaches at that pace. Each iteration publishes one key and waits for its
// line at every client; the per-press times' median and 95th percentile are reported as
// counters (microseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "LircdFixture.h"

namespace {

using namespace zent::bridges::lircd;
using namespace zent::bridges::lircd::testing;

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

void BM_BusToClients(benchmark::State& state) {
    BridgeUnderTest t;
    if (!t.bridge->Start()) {
        state.SkipWithError("the socket could not be served");
        return;
    }
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < state.range(0); ++i) clients.push_back(std::make_unique<RawClient>(t.SocketPath()));
    if (!Eventually([&] { return t.bridge->ClientCount() == clients.size(); })) {
        state.SkipWithError("the clients were not all connected");
        return;
    }
    const std::string line = "0000000000000a90 00 Power SONY\n";
    std::vector<double> micros;
    for (auto _ : state) {
        const auto pressed = std::chrono::steady_clock::now();
        t.bus.Publish(ReceivedEntry("SONY", "Power", "G101010010000", 0));
        for (auto& client : clients) {
            if (client->ReadUntil(line) != line) {
                state.SkipWithError("a client missed the line");
                return;
            }
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - pressed).count());
    }
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p95_us"] = Percentile(micros, 0.95);
}
BENCHMARK(BM_BusToClients)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
