// What the event store tests share: a temporary folder that holds real database files, a
// table made the way the install step makes it (or a loose one that lets bad rows in), a
// panel with a list view, a sink that records error events, and a fixed clock.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "zent/events/DataError.h"
#include "zent/events/SqliteConnection.h"
#include "zent/host/EventSinks.h"
#include "zent/ui/ListView.h"
#include "zent/ui/UserControl.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::events::testing {

inline DateTime FixedTime() { return {2026, 12, 22, 15, 4, 5}; }
inline constexpr const char* kFixedTimeText = "22-Dec-2026 15:04:05";

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A connection straight to a file, for setting up and looking at it behind the store's back.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file);
    SqliteConnection& Connection() { return m_connection; }
    void Execute(const std::string& sql, const SqlParameters& parameters = {}) {
        m_connection.Execute(sql, parameters);
    }
    // Every row of the event table in storage order, each column as its text ("<null>" for
    // Null).
    std::vector<std::vector<std::string>> EventRows();
    bool HasEventTable();

private:
    SqliteConnection m_connection;
};

// The table as the install step makes it.
void MakeEventDatabase(const std::filesystem::path& file);
// A table of the same columns without any constraint, to hold rows the real one refuses.
void MakeLooseEventTable(const std::filesystem::path& file);
void InsertEvent(RawDatabase& db, const SqlParameters& sixColumns);

struct RaisedError {
    host::HalvaneError error;
    bool blnStopping = true;
};

class RecordingSink : public host::IInputEventSink {
public:
    void TriggerInputEvent(host::HalvaneEvent&) override { ++inputEvents; }
    void TriggerInputErrorCondition(host::HalvaneError& objErr, bool& blnStopping) override {
        errors.push_back({objErr, blnStopping});
    }
    std::vector<RaisedError> errors;
    int inputEvents = 0;
};

class EventPanel : public ui::UserControl {
public:
    explicit EventPanel(ui::UiHost& host) : UserControl(host, "Zent"), ListView1(Add<ui::ListView>("ListView1")) {}
    ui::ListView& ListView1;
};

}  // namespace zent::events::testing
