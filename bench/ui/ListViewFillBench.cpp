// Filling the event table: rows with a key and five sub-items, as the panels load their event
// mappings. Once in the model alone, once while a Qt table shows it (offscreen platform).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtUiHost.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace {

using namespace zent::ui;

class Panel : public UserControl {
public:
    explicit Panel(UiHost& host) : UserControl(host, "Zent") {
        ListView1.Move(150, 150, 9000, 6000);
        // Six headers for the row's own text and its five sub-items: sub-item 1 falls under Event
        // Description and sub-item 5 under EventID, so Fill must keep to this order.
        for (const char* header : {"Event Name", "Event Description", "Command", "Enabled", "Zone",
                                   "EventID"})
            ListView1.AddColumn(header, 1500);
    }
    // This initialiser runs after the base class is constructed and before the constructor's body,
    // so the list already exists when the body moves it and adds columns.
    ListView& ListView1 = Add<ListView>("ListView1");
};

// Keys are unique within one call only: row 1 is always EM-1. The list should therefore be empty
// before the next call.
void Fill(ListView& list, int rows) {
    for (int i = 1; i <= rows; ++i) {
        const std::string id = std::to_string(i);
        ListItem& item = list.AddItem("Event " + id, "EM-" + id);
        item.SetSubItem(1, "Description of event " + id);
        item.SetSubItem(2, "NEC&Power");
        item.SetSubItem(3, "True");
        item.SetSubItem(4, "0");
        item.SetSubItem(5, id);
    }
}

void FillAndClear(benchmark::State& state, ListView& list) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Fill(list, rows);
        benchmark::DoNotOptimize(list.ItemCount());
        // Emptying the list is kept out of the time, yet has to happen on each pass; otherwise the
        // table would grow and the same keys would be added again.
        state.PauseTiming();
        list.ClearItems();
        state.ResumeTiming();
    }
    // Counts rows, not passes: 50 passes of 1000 rows give 50000 items, which makes the two table
    // sizes comparable per row.
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ListViewFill_Model(benchmark::State& state) {
    testing::ScriptedUi host;
    auto panel = Make<Panel>(host);
    FillAndClear(state, panel->ListView1);
}
BENCHMARK(BM_ListViewFill_Model)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The locals are destroyed in reverse order, the window first and the host last, so the panel
// never outlives the host it refers to.
void BM_ListViewFill_QtTable(benchmark::State& state) {
    qt::QtUiHost host;
    auto panel = Make<Panel>(host);
    QWidget window;
    host.Embed(*panel, &window);
    FillAndClear(state, panel->ListView1);
}
BENCHMARK(BM_ListViewFill_QtTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform when the application object is constructed, so this must come first.
    // A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a living QApplication, which is why main is written out here. It also removes
    // the arguments Qt knows from argc and argv before the benchmark library reads the rest.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
