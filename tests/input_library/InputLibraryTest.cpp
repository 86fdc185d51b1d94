// libInputZent.so copied into a folder of its own with its files, loaded with dlopen through
// the host's side of the doorway, and driven through the entry point and the interface.
#include <gtest/gtest.h>

#include <filesystem>

#include "../input/InputBench.h"
#include "zent/host/PluginLibrary.h"

namespace zent::input {
namespace {

namespace fs = std::filesystem;
using testing::Mapping;
using testing::RecordingHost;

// Runs the built plug-in library from a temporary folder that holds its own copy, a configuration
// and an event database with one mapping, event 21 for NEC&Power. Create loads that copy and asks
// it for a control wired to the simulated interface, the scripted UI and a recording host, all
// owned by the fixture. The tests then call the control's input interface, and a received signal
// travels from the simulator through the UI timers to the recorded host events. The folder must be
// filled before the library is loaded, which the constructor ensures.
class InputLibraryTest : public ::testing::Test {
protected:
    InputLibraryTest() {
        const fs::path built(ZENT_INPUT_LIBRARY);
        library = folder.Path() / built.filename();
        fs::copy_file(built, library);
        folder.WriteConfig(testing::TestConfig(testing::QuietKeys()));
        const fs::path database = folder.Path() / events::kInputDatabaseFile;
        // The database is set up before Data opens it, and the row goes in last, through the
        // initialised connection.
        dbinit::SetUpEventDatabase(database);
        events::Data data(folder.Path(), events::kInputDatabaseFile);
        data.Initialise();
        events::InsertEventRow(data.Connection(), Mapping("21", "NEC&Power"));
    }

    host::ControlPtr Create(const std::string& progId, host::ControlEventSinks sinks) {
        host::PluginLibrary plugin(library);
        host::PluginPlatform platform;
        platform.Driver = &sim;
        platform.Ui = &ui;
        platform.LibraryFolder = "/nowhere";  // the library finds its own folder
        platform.HostAddress = "http://127.0.0.1:9000";
        // The local PluginLibrary is destroyed on return, so the control has to stay usable
        // without it. The platform's pointers refer to fixture members, which outlive a control
        // held in a test body.
        return plugin.CreateControl(progId, platform, sinks);
    }

    fixture::TempFolder folder;
    fs::path library;
    sim::SimKavrin sim;
    ui::testing::ScriptedUi ui;
    RecordingHost hostEvents;
};

TEST_F(InputLibraryTest, MakesTheControlOnlyForItsProgIdAndASink) {
    // The first call fails on the program id although a sink is given, the second on the missing
    // input sink although the id is right.
    EXPECT_EQ(Create("OutputZent.Zent", {&hostEvents, nullptr}), nullptr);
    EXPECT_EQ(Create("InputZent.Zent", {nullptr, nullptr}), nullptr);
    const host::ControlPtr control = Create("InputZent.Zent", {&hostEvents, nullptr});
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Output(), nullptr);
    ASSERT_NE(control->Input(), nullptr);
}

TEST_F(InputLibraryTest, FindsItsFilesBesideItselfAndRaisesAReceivedCommand) {
    const host::ControlPtr control = Create("InputZent.Zent", {&hostEvents, nullptr});
    ASSERT_NE(control, nullptr);
    host::IHalvaneInputPLugin& plugin = *control->Input();
    EXPECT_EQ(plugin.InputIconFileName(), (folder.Path() / "inzent.ico").string());
    // Read before InputInitialise, so creating the control must already have applied the
    // configured port.
    EXPECT_EQ(sim.PortInUse(), 3) << "the port of the tovrel.cfg beside the library";
    ASSERT_EQ(plugin.InputInitialise(nullptr), 1);
    host::TextArray ids;
    plugin.InputHouseKeepingGetEventIDs(ids);
    EXPECT_EQ(ids, (host::TextArray{"21"}));
    std::string page;
    plugin.InputGetHTMLPage(page, {}, 0, 0, 0);
    EXPECT_NE(page.find("NEC&amp;Power"), std::string::npos);

    plugin.InputStartMonitoring();
    engine::testing::AirBench remote;
    remote.Engine.ConfigText = testing::InputBench::RemoteProtocols();
    std::string bits = "00000000111111110001000011101111";
    ASSERT_TRUE(sim.PutSignal(remote.Encode("NEC", bits), sim.NowMicros() + 700).Ok);
    // The signal starts 700 us from now, inside the first 2000 us step. The loop ends at the first
    // raise or after 200 steps, 400 ms of virtual time, so a missed signal fails the comparison
    // below instead of hanging.
    for (int tick = 0; tick < 200 && hostEvents.Events.empty(); ++tick) {
        ui.TickAll();
        sim.AdvanceMicros(2000);
    }
    EXPECT_EQ(hostEvents.Events, (std::vector<RecordingHost::Raised>{{"21", "NEC&Power"}}));

    plugin.InputDisplayAboutBox();
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].prompt.find("for Halvane (http://127.0.0.1:9000)"),
              std::string::npos);
    EXPECT_EQ(plugin.InputTerminate(), 1);
}

TEST_F(InputLibraryTest, TheConfigurationMembersRunWithoutAManagerWindow) {
    const host::ControlPtr control = Create("InputZent.Zent", {&hostEvents, nullptr});
    ASSERT_NE(control, nullptr);
    host::IHalvaneInputPLugin& plugin = *control->Input();
    plugin.InputStartMonitoring();
    EXPECT_EQ(plugin.InputConfigurePlugin(), 1);
    EXPECT_EQ(plugin.InputCallMenuItem(0), host::Variant(true));
    EXPECT_TRUE(plugin.InputMonitoring());
    // Exactly one timer shows that monitoring survived both calls without a second timer being
    // left running.
    EXPECT_EQ(ui.RunningTimers().size(), 1u);
}

}  // namespace
}  // namespace zent::input
