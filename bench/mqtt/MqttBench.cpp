// Through zent-host (headless, simulated interface) and a real mosquitto on a loopback port:
//   PressToReceived: a press on the virtual remote until its `received` message reaches a
//     subscriber, against the press's own time on the air (the signal's length); median and
//     95th percentile of the presses.
//   SendsThroughBroker: sends published at once on `send` until every `result` came, as
//     sends a second, against the transmitter's own limit (each send takes its signal's time),
//     with the receive monitor on (it hears each send back) and off.
// A press the receiver did not decode is counted as undecoded, not timed.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <sstream>
#include <thread>

#include "ConfigFixture.h"
#include "HostOnBroker.h"
#include "MqttBroker.h"
#include "MqttProbe.h"

namespace {

using namespace std::chrono_literals;
using zent::mqtt::testing::HostOnBroker;
using zent::mqtt::testing::MqttBroker;
using zent::mqtt::testing::MqttProbe;
using zent::mqtt::testing::ProbeMessage;

constexpr int kPresses = 40;
// Longer than the receive monitor's hold time, so that every press is a new one.
constexpr auto kPressGap = 400ms;
constexpr int kSends = 20;

double Millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const std::size_t at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// The signal's length on the air in milliseconds, from its pulse/space text.
double AirMillis(const std::string& signal) {
    double micros = 0;
    std::istringstream in(signal);
    std::string word;
    long long value = 0;
    while (in >> word >> value) micros += static_cast<double>(value);
    return micros / 1000.0;
}

// The last transmission's length in milliseconds, as the simulated transmitter logged it.
double LastTransmissionMillis(HostOnBroker& host) {
    auto client = host.Client();
    const auto answer = client.Get("/sim/sent");
    if (!answer) return 0;
    const auto sent = nlohmann::json::parse(answer->body)["transmissions"];
    if (sent.empty()) return 0;
    double micros = 0;
    for (const auto& d : sent.back()["durations"]) micros += d.get<double>();
    return micros / 1000.0;
}

struct Rig {
    zent::fixture::TempFolder Folder;
    MqttBroker Broker;
    std::unique_ptr<HostOnBroker> Host;
    bool Ready = false;
    explicit Rig(bool monitor = true) {
        if (!zent::mqtt::testing::HaveMosquitto() || !Broker.Start()) return;
        std::vector<std::string> options{"--no-discovery"};
        if (!monitor) options.push_back("--no-monitor");
        Host = std::make_unique<HostOnBroker>(Folder.Path(), "bench", Broker.Url(), options);
        Ready = Host->Port() != 0 && Host->WaitForOutput("MQTT: connected to");
    }
};

void PressToReceived(benchmark::State& state) {
    Rig rig;
    if (!rig.Ready) return state.SkipWithError("no broker or host");
    MqttProbe probe(rig.Broker.Port(), "bench-probe");
    probe.Subscribe("zent/bench/received");
    const std::string signal = rig.Host->SignalOf("SONY&Power");
    std::vector<double> latencies;
    int undecoded = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPresses; ++i) {
            probe.Clear();
            const auto start = std::chrono::steady_clock::now();
            if (!rig.Host->Press(signal)) return state.SkipWithError("the press was refused");
            // A press the receiver did not decode (the machine too busy to sample it in
            // time) is counted, not timed.
            if (!probe.WaitOn("zent/bench/received", 2s)) {
                ++undecoded;
                continue;
            }
            latencies.push_back(Millis(std::chrono::steady_clock::now() - start));
            std::this_thread::sleep_for(kPressGap);
        }
        if (latencies.empty()) return state.SkipWithError("no press was received");
        state.SetIterationTime(Quantile(latencies, 0.5) / 1000.0);
    }
    state.counters["undecoded"] = undecoded;
    state.counters["median_ms"] = Quantile(latencies, 0.5);
    state.counters["p95_ms"] = Quantile(latencies, 0.95);
    state.counters["air_ms"] = AirMillis(signal);
}
BENCHMARK(PressToReceived)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Argument 1: the receive monitor runs, as it does by default, and hears every send back on
// the same UI thread; 0: --no-monitor, the transmitter alone.
void SendsThroughBroker(benchmark::State& state) {
    Rig rig(state.range(0) != 0);
    if (!rig.Ready) return state.SkipWithError("no broker or host");
    MqttProbe probe(rig.Broker.Port(), "bench-probe");
    probe.Subscribe("zent/bench/result");
    double seconds = 0;
    for (auto _ : state) {
        probe.Clear();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSends; ++i) probe.Publish("zent/bench/send", "NEC&VolUp");
        if (!probe.WaitForCount([](const ProbeMessage& m) { return m.Topic == "zent/bench/result"; }, kSends, 60s))
            return state.SkipWithError("not every send was answered");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    const double signalMs = LastTransmissionMillis(*rig.Host);
    state.counters["sends_per_s"] = kSends / seconds;
    state.counters["signal_ms"] = signalMs;
    state.counters["limit_per_s"] = signalMs > 0 ? 1000.0 / signalMs : 0;
}
BENCHMARK(SendsThroughBroker)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
