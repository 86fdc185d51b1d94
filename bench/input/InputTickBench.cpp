// One whole tick of the input control's Timer1, through the control as the host's timer
// runs it: a real NEC capture decoded, looked up in a configuration of the largest size
// (32 767 characters, the command stored last) and matched against a table of 1 000 rows (the
// last one names it). The driver replays the capture at once, so its own time is excluded.
// And an idle tick: the line reads idle and the tick ends at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "ConfigFixture.h"
#include "IdleKavrin.h"
#include "MonitorFixtures.h"
#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/events/Data.h"
#include "zent/events/EventTable.h"
#include "zent/input/Zent.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace {

using namespace zent;

constexpr int kRows = 1000;

// A driver whose captures are a recorded buffer and whose other calls take no time.
class ReplayKavrin : public bench::IdleKavrin {
public:
    explicit ReplayKavrin(std::string capture) : m_capture(std::move(capture)) {}
    bool LineActive = true;

    std::int32_t DCD() override { return LineActive ? 0 : 1; }
    std::int32_t IRMonitor(std::string& buffer, std::int32_t) override {
        buffer.assign(m_capture, 0, buffer.size());
        return 1;
    }

private:
    std::string m_capture;
};

class CountingHost : public host::IInputEventSink {
public:
    void TriggerInputEvent(host::HalvaneEvent&) override { ++Raised; }
    void TriggerInputErrorCondition(host::HalvaneError&, bool&) override {}
    long Raised = 0;
};

struct TickBench {
    TickBench() : driver(bench::NecCapture()) {
        std::string config = bench::LargestConfig();
        config.replace(config.find("BEEPON= 0"), 9, "BEEPON= 1");
        folder.WriteConfig(config);
        dbinit::SetUpEventDatabase(folder.Path() / events::kInputDatabaseFile);
        events::Data data(folder.Path(), events::kInputDatabaseFile);
        data.Initialise();
        data.ExecuteSQLCommand("begin");
        for (int i = 1; i <= kRows; ++i) {
            const std::string reference = i == kRows ? "NEC&Power" : "P1&C" + std::to_string(i);
            events::InsertEventRow(data.Connection(), {std::to_string(i), "Event", "Description",
                                                       reference, true, 0});
        }
        data.ExecuteSQLCommand("commit");
        control = std::make_unique<input::Zent>(input::ZentSetup{
            driver, ui, folder.Path(), "http://127.0.0.1:8080", host, nullptr});
        control->InputInitialise(nullptr);
        control->InputStartMonitoring();
    }

    fixture::TempFolder folder;
    ReplayKavrin driver;
    ui::testing::ScriptedUi ui;
    CountingHost host;
    std::unique_ptr<input::Zent> control;
};

void WholeTick(benchmark::State& state) {
    TickBench b;
    if (b.control->Engine().ConfigText.size() < bench::kLargestConfig ||
        b.control->StatusPanel().ListView1.ItemCount() != kRows) {
        state.SkipWithError("the configuration or the table is not full");
        return;
    }
    b.ui.TickAll();
    if (b.host.Raised != 1) {
        state.SkipWithError("the tick raises nothing");
        return;
    }
    for (auto _ : state) b.ui.TickAll();
    state.counters["raised"] = static_cast<double>(b.host.Raised);
}
BENCHMARK(WholeTick)->Unit(benchmark::kMicrosecond);

void IdleTick(benchmark::State& state) {
    TickBench b;
    b.driver.LineActive = false;
    for (auto _ : state) b.ui.TickAll();
    if (b.host.Raised != 0) state.SkipWithError("an idle line raised an event");
}
BENCHMARK(IdleTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
