// Hostile event records through the store: fields taken from the input (any bytes, quotes,
// statement text, huge or negative zones), saved to a real database file, loaded back by a
// fresh collection and compared, then deleted. A record the store accepts must come back
// exactly; a refused one must leave the table as it was.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/events/EventTable.h"
#include "zent/events/colclsZentEvents.h"
#include "zent/ui/ListView.h"
#include "zent/ui/UserControl.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace {

using zent::fuzz::Require;
using namespace zent;

constexpr const char* kDatabaseName = "outputZent.mdb";
constexpr char kFieldSeparator = '\x1f';

class QuietSink : public host::IInputEventSink {
public:
    void TriggerInputEvent(host::HalvaneEvent&) override {}
    void TriggerInputErrorCondition(host::HalvaneError&, bool&) override {}
};

class Panel : public ui::UserControl {
public:
    explicit Panel(ui::UiHost& host) : UserControl(host, "Zent") {}
    ui::ListView& ListView1 = Add<ui::ListView>("ListView1");
};

// One database for the whole run, emptied after each input.
class Store {
public:
    Store() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zent-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "no scratch folder");
        folder = pattern;
        dbinit::SetUpEventDatabase(folder / kDatabaseName);
    }
    ~Store() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

std::vector<std::string> Fields(const std::string& bytes) {
    std::vector<std::string> fields(1);
    for (const char c : bytes) {
        if (c == kFieldSeparator) fields.emplace_back();
        else fields.back() += c;
    }
    fields.resize(6);
    return fields;
}

events::clsZentEvent RecordFrom(const std::string& bytes) {
    const std::vector<std::string> f = Fields(bytes);
    events::clsZentEvent record{f[0], f[1], f[2], f[3], false, 0};
    record.Enabled = !f[4].empty() && (f[4][0] & 1);
    for (const char c : f[5]) record.Zone = static_cast<std::int16_t>(record.Zone * 31 + c);
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    // The run's scratch database, made once per process; each input leaves it empty.
    static const Store store;
    const events::clsZentEvent record = RecordFrom(zent::fuzz::AsText(input, size));
    ui::testing::ScriptedUi ui;
    QuietSink sink;
    auto panel = ui::Make<Panel>(ui);
    bool saved = false;
    {
        events::modData writer;
        writer.objData = std::make_unique<events::Data>(store.folder, kDatabaseName);
        events::colclsZentEvents events(writer, sink, events::Deliverable::OutputZent);
        events.Initialise(panel->ListView1);
        saved = events.Add(std::make_shared<events::clsZentEvent>(record));
    }
    events::modData data;
    data.objData = std::make_unique<events::Data>(store.folder, kDatabaseName);
    events::colclsZentEvents loaded(data, sink, events::Deliverable::OutputZent);
    Require(loaded.Initialise(panel->ListView1), "the table could not be read back");
    if (saved) {
        Require(loaded.count() == 1, "a saved record is not the only one");
        const events::EventRecord back = loaded.Item(1);
        Require(back != nullptr && *back == record, "a saved record came back different");
        Require(events::DeleteEventRow(data.objData->Connection(), record.EventID) == 1,
                "a saved record could not be deleted");
    } else {
        Require(loaded.count() == 0, "a refused record left a row");
    }
    return 0;
}
