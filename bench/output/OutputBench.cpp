// The output control's two busy paths: the web remote page after a Load on a configuration
// of the full 32 767 characters, and a fired event found in the last of 10 000 table rows and
// sent, up to the driver call.
#include <benchmark/benchmark.h>

#include "ConfigFixture.h"
#include "FullConfig.h"
#include "IdleKavrin.h"
#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/events/Data.h"
#include "zent/host/EventSinks.h"
#include "zent/output/Zent.h"
#include "zent/plugin/EventRows.h"

namespace {

using namespace zent;

// The control under test takes its event sink by reference, so one must exist; this one drops what
// it is given, and no benchmark here depends on a triggered event.
class NoHost : public host::IOutputEventSink {
public:
    void TriggerOutputEvent(host::HalvaneEvent&) override {}
    void TriggerOutputErrorCondition(host::HalvaneError&, bool&) override {}
};

// A message box or editor would be a fault here: nothing is shown.
class NoPerson : public ui::UiHost {
public:
    ui::MsgBoxResult MsgBox(const std::string&, ui::MsgBoxButtons, ui::MsgBoxIcon,
                            const std::string&) override {
        return ui::MsgBoxResult::Ok;
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
    // The callback is dropped, so work put on a timer never runs during a benchmark; the caller
    // still gets 1 as a timer number.
    int StartTimer(int, std::function<void()>) override { return 1; }
    void StopTimer(int) override {}
    void PopupMenu(ui::Container&, ui::Menu&, std::optional<std::pair<int, int>>) override {}

protected:
    void RunModal(ui::Form&) override {}
    void FormStateChanged(ui::Form&) override {}
    void FormDestroyed(ui::Form&) override {}
};

// The member order matters: zent is built on the driver, the person, the sink and the folder, and
// since members are destroyed in reverse order it goes first, while all of these still exist.
struct Control {
    fixture::TempFolder folder;
    bench::IdleKavrin driver;
    NoPerson person;
    NoHost sink;
    std::unique_ptr<output::Zent> zent;

    Control() {
        // The configuration text and the event database are put into the temporary folder before
        // the control is created on that folder and initialised. The page benchmark checks that
        // the loaded text really has the full length.
        folder.WriteConfig(bench::FullConfig());
        dbinit::SetUpEventDatabase(folder.Path() / events::kOutputDatabaseFile);
        host::PluginPlatform platform{&driver, &person, folder.Path(), "http://127.0.0.1:8080"};
        zent = std::make_unique<output::Zent>(platform, folder.Path(), sink);
        zent->OutputInitialise(nullptr);
    }
};

void BM_OutputPostHTMLPageLoad(benchmark::State& state) {
    Control control;
    const host::WebRequest load{"POST", "", "ProtList=LAST&LoadList=Load&CmdList=Key1"};
    std::string html;
    // One untimed call proves the set-up before anything is measured. The order of the conditions
    // counts: the second one fills html, which the third then searches. Target is stored only in
    // the LAST section, so finding it as an option shows that the page lists that section's
    // commands and not those of a filler section.
    if (control.zent->Engine().ConfigText.size() < static_cast<std::size_t>(engine::kLastPosition) ||
        control.zent->OutputPostHTMLPage(html, load, 0, 0, 0) != 1 ||
        html.find(">Target</option>") == std::string::npos) {
        state.SkipWithError("the page does not list the last protocol's commands");
        return;
    }
    for (auto _ : state) {
        control.zent->OutputPostHTMLPage(html, load, 0, 0, 0);
        benchmark::DoNotOptimize(html.data());
    }
    // The size is that of the page left by the last timed call, reported beside the time so that a
    // change in page length is not mistaken for a change in speed.
    state.counters["page_bytes"] = static_cast<double>(html.size());
}
BENCHMARK(BM_OutputPostHTMLPageLoad)->Unit(benchmark::kMicrosecond);

void BM_OutputFireOutputActionsLastOf10000Rows(benchmark::State& state) {
    Control control;
    ui::ListView& table = control.zent->StatusPanel().ListView1;
    // Rows go straight into the status panel's table. Row 1 gets the ID EV1 and the command
    // FILL0&Key1, and so on; only row 10000 gets LAST&Target, so the wanted row is the last one
    // and its command lies in the last protocol section.
    for (int i = 1; i <= 10000; ++i) {
        const std::string id = "EV" + std::to_string(i);
        plugin::AppendEventRow(table, {id, "Event " + id, "", i == 10000 ? "LAST&Target" : "FILL0&Key1",
                                       true, 0});
    }
    // Only the ID is filled in, and it equals the one the loop built for i = 10000.
    host::HalvaneEvent event;
    event.EventID = "EV10000";
    // A return value of 1 is not taken as enough: the engine's status must also report success, or
    // the loop would time a path that stops before the driver.
    if (control.zent->OutputFireOutputActions(event) != 1 ||
        control.zent->Engine().LastStatus.find("successfully") == std::string::npos) {
        state.SkipWithError("the last row's command is not sent");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(control.zent->OutputFireOutputActions(event));
}
BENCHMARK(BM_OutputFireOutputActionsLastOf10000Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
