// An output control in a temporary folder of its own: tovrel.cfg, an installed event
// database, the simulated interface, a scripted person and a host that records the
// control's events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/editor/frmEvent.h"
#include "zent/events/Data.h"
#include "zent/events/EventTable.h"
#include "zent/output/Zent.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::output::testing {

inline host::DateTime FixedTime() { return {2026, 12, 24, 18, 30, 5}; }
inline constexpr const char* kHostAddress = "http://127.0.0.1:8080";

struct RecordingHost : host::IOutputEventSink {
    void TriggerOutputEvent(host::HalvaneEvent& e) override { events.push_back(e); }
    void TriggerOutputErrorCondition(host::HalvaneError& e, bool& blnStopping) override {
        errors.push_back(e);
        stopping.push_back(blnStopping);
    }
    std::vector<host::HalvaneEvent> events;
    std::vector<host::HalvaneError> errors;
    std::vector<bool> stopping;
};

// What a person types and picks in the event editor before pressing OK.
struct EditorInput {
    std::string Name;
    std::string Description;
    std::string Protocol;
    std::string Command;
    bool Enabled = true;
};

inline int IndexOf(const ui::ComboBox& box, const std::string& text) {
    for (int i = 0; i < box.ListCount(); ++i)
        if (box.List(i) == text) return i;
    ADD_FAILURE() << "no entry " << text << " in " << box.Name();
    return -1;
}

// Works on the generic form, as a host that cannot see the plug-in's types would.
inline void FillEditor(ui::Form& form, const EditorInput& input) {
    auto& protocol = form.Get<ui::ComboBox>("Protocol");
    protocol.UserSelect(IndexOf(protocol, input.Protocol));
    auto& command = form.Get<ui::ComboBox>("SendCmd");
    command.UserSelect(IndexOf(command, input.Command));
    form.Get<ui::TextBox>("EventName").UserType(input.Name);
    form.Get<ui::TextBox>("EventDescription").UserType(input.Description);
    auto& enabled = form.Get<ui::CheckBox>("EvtEnable");
    if ((enabled.Value() == ui::kChecked) != input.Enabled) enabled.UserClick();
    form.Get<ui::CommandButton>("OKButton").UserClick();
}

inline void PressCancel(ui::Form& form) { form.Get<ui::CommandButton>("CancelButton").UserClick(); }

class OutputControl : public ::testing::Test {
protected:
    // A control on the default configuration; tests that need another call Start again.
    void SetUp() override {
        folder.WriteConfig(fixture::Config());
        dbinit::SetUpEventDatabase(DatabasePath());
    }

    void Start(const std::string& config) {
        folder.WriteConfig(config);
        Start();
    }
    void Start() {
        control.reset();
        host::PluginPlatform platform{&driver, &ui, folder.Path(), kHostAddress};
        control = std::make_unique<Zent>(platform, folder.Path(), sink, FixedTime);
    }
    host::IHalvaneOutputPlugin& Plugin() {
        if (!control) Start();
        return *control->Output();
    }
    ZentPanel& Panel() {
        if (!control) Start();
        return control->StatusPanel();
    }
    std::filesystem::path DatabasePath() const {
        return folder.Path() / events::kOutputDatabaseFile;
    }

    // Adds an event through the editor and checks that it was saved.
    void AddEvent(const std::string& id, const EditorInput& input) {
        ui.OnModal("frmEvent", [input](ui::Form& form) { FillEditor(form, input); });
        host::HalvaneEvent event;
        event.EventID = id;
        ASSERT_EQ(Plugin().OutputAddEvent(event), 1) << id;
    }

    // Rows stored in the database, read with a connection of the test's own.
    std::vector<events::clsZentEvent> StoredRows() {
        events::Data data(folder.Path(), events::kOutputDatabaseFile);
        events::Recordset rs;
        EXPECT_EQ(data.ExecuteSQL(events::kSelectAllEvents, rs), 1);
        std::vector<events::clsZentEvent> rows;
        for (; !rs.Eof(); rs.MoveNext()) rows.push_back(events::ReadEventRow(rs));
        return rows;
    }
    void StoreRow(const events::clsZentEvent& record) {
        events::Data data(folder.Path(), events::kOutputDatabaseFile);
        ASSERT_EQ(data.CheckConnection(), 1);
        events::InsertEventRow(data.Connection(), record);
    }

    int Calls(const std::string& name) const {
        int n = 0;
        for (const sim::LineCall& call : driver.LineLog()) n += call.Name == name;
        return n;
    }

    fixture::TempFolder folder;
    sim::SimKavrin driver;
    ui::testing::ScriptedUi ui;
    RecordingHost sink;
    std::unique_ptr<Zent> control;
};

}  // namespace zent::output::testing
