// Speed of the event store on a real database file: loading 10 000 stored events into the
// keyed list and a list view, and saving one event by appending or by rewriting its row.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../../tests/events/EventStoreFixture.h"
#include "zent/events/colclsZentEvents.h"

namespace zent::events {
namespace {

constexpr int kStoredEvents = 10000;

// A database file holding kStoredEvents events "ev-0" ... "ev-9999".
class StoredEvents {
public:
    StoredEvents() {
        testing::MakeEventDatabase(File());
        testing::RawDatabase raw(File());
        // One transaction around all the inserts, so the file is not committed once per row.
        raw.Execute("begin");
        for (int i = 0; i < kStoredEvents; ++i) {
            const std::string id = "ev-" + std::to_string(i);
            // The last two values cycle through 0 to 1 and 0 to 8: event 5000 gets 0 and 5.
            testing::InsertEvent(raw, {id, "Event " + id, "Stored event " + id, "NEC&Power", i % 2, i % 9});
        }
        raw.Execute("commit");
    }
    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    std::filesystem::path File() const { return m_folder.Path() / kInputDatabaseFile; }

private:
    testing::TempFolder m_folder;
};

// One plug-in's store: its Data object, its panel's list view and its collection.
struct PluginStore {
    explicit PluginStore(const StoredEvents& stored) {
        // The events member is already constructed here, holding data while objData was still
        // unset; Initialise comes only after this.
        data.objData = std::make_unique<Data>(stored.Folder(), kInputDatabaseFile);
    }
    // The order of the members matters: events is built from data and sink, and panel from ui, so
    // each must follow what it uses. Destruction then runs the other way round.
    modData data;
    testing::RecordingSink sink;
    ui::testing::ScriptedUi ui;
    std::unique_ptr<testing::EventPanel> panel = ui::Make<testing::EventPanel>(ui);
    colclsZentEvents events{data, sink, Deliverable::InputZent};
};

void BM_InitialiseTenThousandEvents(benchmark::State& state) {
    const StoredEvents stored;
    for (auto _ : state) {
        // A fresh store for each pass, so that every load starts from an empty collection.
        // Building it stays off the clock.
        state.PauseTiming();
        auto store = std::make_unique<PluginStore>(stored);
        state.ResumeTiming();
        if (!store->events.Initialise(store->panel->ListView1) || store->events.count() != kStoredEvents)
            state.SkipWithError("loading failed");
        // Tearing down the loaded store is not part of the load, so the clock stops for it too.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    // Counts events, not loads: 3 passes report 30 000 items.
    state.SetItemsProcessed(state.iterations() * kStoredEvents);
}
BENCHMARK(BM_InitialiseTenThousandEvents)->Unit(benchmark::kMillisecond);

void BM_SaveAddOneEvent(benchmark::State& state) {
    const StoredEvents stored;
    PluginStore store(stored);
    store.events.Initialise(store.panel->ListView1);
    int next = 0;
    for (auto _ : state) {
        auto record = std::make_shared<clsZentEvent>();
        // A new ID each pass ("new-0", "new-1") that cannot meet a stored "ev-" one. The store
        // keeps growing: the pass for "new-500" starts with 10 500 events.
        record->EventID = "new-" + std::to_string(next++);
        record->IRCommand = "NEC&Volume Up";
        if (!store.events.Save(0, record)) state.SkipWithError("add failed");
    }
}
BENCHMARK(BM_SaveAddOneEvent)->Unit(benchmark::kMicrosecond);

void BM_SaveModifyOneEvent(benchmark::State& state) {
    const StoredEvents stored;
    PluginStore store(stored);
    store.events.Initialise(store.panel->ListView1);
    bool enabled = false;
    for (auto _ : state) {
        // Works on a copy, so the record in the collection is not changed ahead of Save. The key
        // is the event ID behind "EM-".
        auto record = std::make_shared<clsZentEvent>(*store.events.Item("EM-ev-5000"));
        // Flips on each pass (true, false, true), so each save differs from the one before.
        record->Enabled = (enabled = !enabled);
        if (!store.events.Save(kSaveModify, record)) state.SkipWithError("modify failed");
    }
}
BENCHMARK(BM_SaveModifyOneEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zent::events

BENCHMARK_MAIN();
