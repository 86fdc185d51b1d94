// libOutputZent.so copied into a temporary folder with its files and driven through its
// entry point only, as the host program does.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ConfigFixture.h"
#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/host/EventSinks.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/host/PluginLibrary.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/Ui.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent {
namespace {

namespace fs = std::filesystem;

// Ignores the events and keeps a copy of each error, so a test can check afterwards that none was
// reported.
struct RecordingHost : host::IOutputEventSink {
    void TriggerOutputEvent(host::HalvaneEvent&) override {}
    void TriggerOutputErrorCondition(host::HalvaneError& e, bool&) override { errors.push_back(e); }
    std::vector<host::HalvaneError> errors;
};

// A folder as an installation holds it: the library, tovrel.cfg, the database, the icon.
fs::path Install(const fixture::TempFolder& folder, const std::string& config) {
    // The library is copied next to its files because it looks for them in its own folder. Each
    // test thus loads a separate copy with its own settings, and the path returned is the one to
    // load.
    const fs::path library = folder.Path() / "libOutputZent.so";
    fs::copy_file(ZENT_OUTPUT_LIBRARY, library);
    fs::copy_file(fs::path(ZENT_DATA_DIR) / "outzent.ico", folder.Path() / "outzent.ico");
    folder.WriteConfig(config);
    dbinit::SetUpEventDatabase(folder.Path() / "outputZent.mdb");
    return library;
}

// Finds the row by its text, so the tests do not depend on the order of the list. Returns -1 when
// the text is not there.
int IndexOf(const ui::ComboBox& box, const std::string& text) {
    for (int i = 0; i < box.ListCount(); ++i)
        if (box.List(i) == text) return i;
    return -1;
}

// The driver, the screen and the sink belong to the fixture and outlive the controls, which are
// given pointers to them. In the tests the library is declared before its control, so the control
// is destroyed first, while the library's code is still loaded.
class OutputLibrary : public ::testing::Test {
protected:
    // Built anew on each call but always pointing to the same driver and screen, so two controls
    // made in one test share these and nothing else from here.
    host::PluginPlatform Platform() { return {&driver, &ui, {}, "http://127.0.0.1:8080"}; }

    sim::SimKavrin driver;
    ui::testing::ScriptedUi ui;
    RecordingHost sink;
};

TEST_F(OutputLibrary, CreatedInitialisedAnEventAddedAndFiredIsTransmitted) {
    fixture::TempFolder folder;
    const host::PluginLibrary library(Install(folder, fixture::Config({.comPort = "4"})));
    host::ControlPtr control = library.CreateControl("OutputZent.Zent", Platform(), {nullptr, &sink});
    ASSERT_TRUE(control);
    host::IHalvaneOutputPlugin* plugin = control->Output();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(driver.PortInUse(), 4);  // read its own tovrel.cfg at start-up
    EXPECT_EQ(plugin->OutputIconFileName(), (folder.Path() / "outzent.ico").string());
    EXPECT_TRUE(fs::exists(plugin->OutputIconFileName()));
    EXPECT_EQ(plugin->OutputInitialise(nullptr), 1);

    // Registered before the event is added, because OutputAddEvent shows this dialog and needs the
    // answers while it runs.
    ui.OnModal("frmEvent", [](ui::Form& form) {
        auto& protocol = form.Get<ui::ComboBox>("Protocol");
        protocol.UserSelect(IndexOf(protocol, "SONY"));
        auto& command = form.Get<ui::ComboBox>("SendCmd");
        command.UserSelect(IndexOf(command, "Mute"));
        form.Get<ui::TextBox>("EventName").UserType("Mute TV");
        form.Get<ui::CommandButton>("OKButton").UserClick();
    });
    host::HalvaneEvent event;
    event.EventID = "E1";
    ASSERT_EQ(plugin->OutputAddEvent(event), 1);
    // Adding the event fills in its value, the protocol and the command joined by an ampersand.
    // The same event object is then fired, so the transmission below comes from what the dialog
    // wrote.
    EXPECT_EQ(event.EventValue, host::Variant(std::string("SONY&Mute")));
    EXPECT_EQ(control->Panel().Get<ui::ListView>("ListView1").ItemCount(), 1);

    EXPECT_EQ(plugin->OutputFireOutputActions(event), 1);
    const auto sent = driver.Transmissions();
    // Ends the test if nothing was sent, since the next lines read the first element.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].SlotMicros, 560);
    EXPECT_EQ(sent[0].Line, 0);
    EXPECT_TRUE(sink.errors.empty());
    EXPECT_TRUE(ui.Problems().empty());
}

// Each call differs from a working one in a single point: the name asked for, the missing sink,
// then the missing driver. A refusal is an empty control and not an exception.
TEST_F(OutputLibrary, OtherProgIdsAndIncompletePlatformsGetNoControl) {
    fixture::TempFolder folder;
    const host::PluginLibrary library(Install(folder, fixture::Config()));
    EXPECT_FALSE(library.CreateControl("InputZent.Zent", Platform(), {nullptr, &sink}));
    EXPECT_FALSE(library.CreateControl("OutputZent.Zent", Platform(), {}));
    host::PluginPlatform noDriver = Platform();
    noDriver.Driver = nullptr;
    EXPECT_FALSE(library.CreateControl("OutputZent.Zent", noDriver, {nullptr, &sink}));
}

TEST_F(OutputLibrary, TwoCopiesInOneProcessShareNothing) {
    fixture::TempFolder first;
    fixture::TempFolder second;
    const host::PluginLibrary a(Install(first, fixture::Config({.comPort = "2"})));
    // The two configurations differ in the port and in ZONBO=, and the second shows in the pages:
    // only the copy with 1 offers ZoneList.
    const host::PluginLibrary b(Install(second, fixture::Config({.comPort = "5", .zonbo = "1"})));
    host::ControlPtr one = a.CreateControl("OutputZent.Zent", Platform(), {nullptr, &sink});
    host::ControlPtr two = b.CreateControl("OutputZent.Zent", Platform(), {nullptr, &sink});
    ASSERT_TRUE(one && two);
    std::string page;
    // Loads NEC in the first copy only. The second must still show SONY selected, which it could
    // not if both used the same send state.
    one->Output()->OutputPostHTMLPage(page, {"POST", "", "ProtList=NEC&LoadList=Load&"}, 0, 0, 0);
    std::string other;
    two->Output()->OutputGetHTMLPage(other, {}, 0, 0, 0);
    // The second copy's send state and settings are its own.
    EXPECT_NE(page.find("<option value=\"NEC\"  selected>"), std::string::npos);
    EXPECT_NE(other.find("<option value=\"SONY\"  selected>"), std::string::npos);
    EXPECT_EQ(page.find("ZoneList"), std::string::npos);
    EXPECT_NE(other.find("ZoneList"), std::string::npos);
    // Each copy gives a path in its own folder, so the paths differ although the icon has the same
    // file name.
    EXPECT_NE(one->Output()->OutputIconFileName(), two->Output()->OutputIconFileName());
}

}  // namespace
}  // namespace zent
