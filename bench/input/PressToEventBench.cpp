// From a key press to its raised event, on the simulated interface in real time: the input
// control monitoring as the host runs it (its 2 ms timer), a real remote's press of each family
// put into the air at a seeded phase of the tick, and the time from the end of the frame the
// decoder needs (NEC's or SONY's first frame; RC5's only frame, since the monitor decodes one
// frame after a separator and the capture begins in the quiet before it) to the host's handler.
// Median and 95th percentile over the repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "ConfigFixture.h"
#include "RemotePresses.h"
#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/events/Data.h"
#include "zent/events/EventTable.h"
#include "zent/input/Zent.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace {

using namespace zent;

class TimingHost : public host::IInputEventSink {
public:
    explicit TimingHost(const sim::SimKavrin& sim) : m_sim(sim) {}
    void TriggerInputEvent(host::HalvaneEvent&) override {
        if (!RaisedAt) RaisedAt = m_sim.NowMicros();
    }
    void TriggerInputErrorCondition(host::HalvaneError&, bool&) override {}
    std::optional<std::int64_t> RaisedAt;

private:
    const sim::SimKavrin& m_sim;
};

std::string DefaultConfig() {
    std::ifstream in(std::string(ZENT_DATA_FOLDER) + "/tovrel.cfg", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::size_t beep = config.find("BEEPON= 1");
    if (beep != std::string::npos) config.replace(beep, 9, "BEEPON= 0");
    return config;
}

struct Key {
    const char* reference;
    testing::KeyPress press;
};

Key KeyOf(int family) {
    if (family == 0) return {"NEC&Power", testing::NecRemotePress("00100000110111110001000011101111")};
    if (family == 1) return {"SONY&Power", testing::SonyRemotePress("101010010000")};
    return {"RC5&Standby", testing::Rc5RemotePress("11000000001100")};
}

struct Monitoring {
    explicit Monitoring(const std::string& reference) : host(sim) {
        sim.SetRealTime(true);
        folder.WriteConfig(DefaultConfig());
        dbinit::SetUpEventDatabase(folder.Path() / events::kInputDatabaseFile);
        events::Data data(folder.Path(), events::kInputDatabaseFile);
        data.Initialise();
        events::InsertEventRow(data.Connection(), {"1", "Event", "Description", reference, true, 0});
        control = std::make_unique<input::Zent>(
            input::ZentSetup{sim, ui, folder.Path(), "http://127.0.0.1:8080", host, nullptr});
        control->InputInitialise(nullptr);
        control->InputStartMonitoring();
    }
    // The host's timer loop until the instant.
    void RunUntil(std::int64_t micros, bool stopOnRaise) {
        while (sim.NowMicros() < micros && !(stopOnRaise && host.RaisedAt)) {
            ui.TickAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    fixture::TempFolder folder;
    sim::SimKavrin sim;
    ui::testing::ScriptedUi ui;
    TimingHost host;
    std::unique_ptr<input::Zent> control;
};

void PressToEvent(benchmark::State& state) {
    const Key key = KeyOf(static_cast<int>(state.range(0)));
    Monitoring m(key.reference);
    std::mt19937 phases(static_cast<unsigned>(19 + state.range(0)));
    const std::vector<std::int32_t> signal = testing::AsOneSignal(key.press);
    for (auto _ : state) {
        m.host.RaisedAt.reset();
        const std::int64_t start = m.sim.NowMicros() + 1000 + static_cast<std::int64_t>(phases() % 2000);
        if (!m.sim.PutSignal(signal, start).Ok) {
            state.SkipWithError("the press was refused");
            return;
        }
        m.RunUntil(start + key.press.EndMicros + 1'000'000, true);
        if (!m.host.RaisedAt) {
            state.SkipWithError("a press raised nothing");
            return;
        }
        const std::int64_t latency = *m.host.RaisedAt - (start + key.press.FirstFrameEndMicros);
        state.SetIterationTime(static_cast<double>(latency) / 1e6);
        m.RunUntil(start + key.press.EndMicros + 300'000, false);  // the pause and the signal over
    }
}

double P95(const std::vector<double>& v) {
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(sorted.size()))) - 1];
}

BENCHMARK(PressToEvent)
    ->ArgName("family")  // 0 NEC, 1 SONY, 2 RC5
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(30)
    ->ComputeStatistics("p95", P95)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
