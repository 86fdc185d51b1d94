// The remote manager as a person uses it from the input plug-in, on the simulated interface:
// a new key of a remote recorded and validated by a second press, stored under a name, seen
// in the command list, test-sent, mapped to an input event, and raised by the monitor when
// the remote sends it.
#include <gtest/gtest.h>

#include "../manager/ManagerBench.h"
#include "InputBench.h"
#include "zent/editor/frmEvent.h"
#include "zent/manager/Form1.h"

namespace zent::input {
namespace {

using editor::frmEvent;
using manager::Form1;
using testing::InputBench;
using testing::QuietKeys;
using testing::TestConfig;

// A SONY key not stored yet: address 1, command 0 (the '1' key).
const std::string kNewSonyBits = "000000010000";

int IndexOf(const ui::ListControl& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) return i;
    return -1;
}

std::vector<std::string> Items(const ui::ListControl& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
    return items;
}

class RemoteManagerWorkflow : public ::testing::Test {
protected:
    RemoteManagerWorkflow() {
        bench.WriteConfig(TestConfig(QuietKeys()));
        bench.Control = std::make_unique<Zent>(ZentSetup{bench.Sim, bench.Ui, bench.Folder.Path(),
                                                         "http://127.0.0.1:8080", bench.Host,
                                                         manager::MakeRemoteManager});
        bench.Control->InputInitialise(nullptr);
        bench.Control->InputStartMonitoring();
    }
    // One press of the Record button while the remote's key is pressed once.
    void Record(Form1& window, const std::vector<std::int32_t>& signal) {
        if (!signal.empty()) bench.Sim.PutSignal(signal, bench.Sim.NowMicros() + 30000);
        window.RecButton.UserClick();
        bench.Sim.AdvanceMicros(500000);
    }

    InputBench bench;
};

TEST_F(RemoteManagerWorkflow, RecordValidateStoreSendMapAndRaise) {
    Zent& control = *bench.Control;
    bool windowShown = false;
    bench.Ui.OnModal<Form1>("Form1", [&](Form1& window) {
        windowShown = true;
        window.Protocol.UserSelect(IndexOf(window.Protocol, "SONY"));

        // A remote that sends one frame a press: red after the first, green after the second.
        Record(window, manager::testing::SonyFrame(kNewSonyBits));
        EXPECT_EQ(window.CodeStr.Text(), "G" + kNewSonyBits);
        EXPECT_EQ(window.CodeStr.BackColor(), ui::kRed);
        EXPECT_EQ(window.IRCommand.Caption(), "?");
        Record(window, manager::testing::SonyFrame(kNewSonyBits));
        EXPECT_EQ(window.CodeStr.BackColor(), ui::kGreen);

        bench.Ui.AnswerInputBox("One");
        window.SaveCmdButton.UserClick();
        EXPECT_EQ(Items(window.SendCmd), (std::vector<std::string>{"Power", "VolUp", "One"}));
        EXPECT_EQ(window.SendCmd.Text(), "One");
        EXPECT_EQ(window.IRCommand.Caption(), "SONY&&One");

        // Sent with the transmitter looped back into the air, then recorded: the stored
        // command is what came out.
        bench.Sim.SetLoopback(true);
        const std::size_t sentBefore = bench.Sim.Transmissions().size();
        window.SendButton.UserClick();
        bench.Sim.SetLoopback(false);
        EXPECT_EQ(bench.Sim.Transmissions().size(), sentBefore + 1);
        EXPECT_EQ(window.IRCommand.Caption(), "SONY / One");
        Record(window, {});
        EXPECT_EQ(window.IRCommand.Caption(), "SONY&&One");
        EXPECT_EQ(window.Rpt.Caption(), "Y") << "the transmitter repeats SONY frames";

        window.OKButton.UserClick();
    });
    EXPECT_EQ(control.InputConfigurePlugin(), 1);
    ASSERT_TRUE(windowShown);
    EXPECT_TRUE(bench.Ui.Problems().empty());
    EXPECT_NE(bench.Folder.ReadConfig().find("G010010010000,VolUp\r\nG" + kNewSonyBits + ",One\r\n[RC5]"),
              std::string::npos);
    EXPECT_TRUE(bench.Timer1().Enabled()) << "monitoring goes on after the window";

    // The new command mapped to an input event in the plug-in's event editor.
    bench.Ui.OnModal<frmEvent>("frmEvent", [](frmEvent& editor) {
        editor.EventName.UserType("Channel one");
        editor.EventDescription.UserType("SONY key 1");
        editor.Protocol.UserSelect(IndexOf(editor.Protocol, "SONY"));
        editor.SendCmd.UserSelect(IndexOf(editor.SendCmd, "One"));
        if (editor.EvtEnable.Value() == 0) editor.EvtEnable.UserClick();
        editor.OKButton.UserClick();
    });
    host::HalvaneEvent event;
    event.EventID = "7";
    ASSERT_EQ(control.InputAddEvent(event), 1);
    EXPECT_EQ(host::VariantText(event.EventValue), "SONY&One");

    // The remote sends it; the monitor raises the event.
    bench.Press("SONY", kNewSonyBits);
    ASSERT_TRUE(bench.TickUntilRaised());
    EXPECT_EQ(bench.Host.Events.back(), (testing::RecordingHost::Raised{"7", "SONY&One"}));
}

}  // namespace
}  // namespace zent::input
