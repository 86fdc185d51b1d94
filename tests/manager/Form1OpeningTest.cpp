// Opening and closing the remote manager's window: what the controls show, what the change
// rule writes, the configuration error, and what stays in the engine afterwards.
#include <gtest/gtest.h>

#include "ManagerBench.h"

namespace zent::manager {
namespace {

using testing::ConfigWith;
using testing::ManagerBench;
using testing::QuietKeys;

TEST(Form1Opening, ShowsTheSettingsThePlugInLoaded) {
    ManagerBench bench;
    Form1& form = bench.Open();
    EXPECT_EQ(form.Caption(), "Orvel's Infrared Input Plugin Configuration v1.3.34");
    // Hidden, yet its caption is still kept up to date with the receiver menu, as the check for
    // DCDStd below shows.
    EXPECT_FALSE(form.ReceiverType.Visible());
    EXPECT_FALSE(form.FileExit.Visible());
    EXPECT_EQ(form.Width(), kFullWidth);
    EXPECT_EQ(form.Height(), kFullHeight);
    // Stops the test if the count is wrong, before entries are read. Zone n sits at index n - 1.
    ASSERT_EQ(form.Zone.ListCount(), 8);
    EXPECT_EQ(form.Zone.List(0), "1");
    EXPECT_EQ(form.Zone.List(7), "8");
    EXPECT_FALSE(form.Zone.Visible());
    EXPECT_FALSE(form.ZoneNr.Visible());
    EXPECT_FALSE(form.ZonboAnswer.Visible());
    EXPECT_FALSE(form.ToggleVal.Visible()) << "shown for RC5 codes only";
    EXPECT_EQ(form.ProcDelayparameter.Caption(), "10");
    EXPECT_TRUE(form.StdDcdMenu.Checked());
    EXPECT_FALSE(form.IRMouseMenu.Checked());
    EXPECT_EQ(form.ReceiverType.Caption(), "DCDStd");
    ASSERT_EQ(form.TestListBox.ListCount(), 8);
    EXPECT_EQ(form.TestListBox.ListIndex(), -1) << "the window never selects a line pattern";

    const std::vector<std::string> protocols = {"NEC", "SONY", "RC5", "QUICKREP", "Template", "Recorded"};
    // Must be an ASSERT: the loop below runs to the control's count and uses the same index in
    // protocols, so a longer list would read past its end.
    ASSERT_EQ(form.Protocol.ListCount(), static_cast<int>(protocols.size()));
    for (int i = 0; i < form.Protocol.ListCount(); ++i) EXPECT_EQ(form.Protocol.List(i), protocols[i]);
    EXPECT_EQ(form.Protocol.Text(), "NEC") << "PROTOCOL= 0";
    EXPECT_EQ(form.Protocol.BackColor(), ui::kCyan);
    EXPECT_EQ(form.SendCmd.Text(), "Power");
    EXPECT_EQ(form.CodeStr.Text(), "G00000000111111110001000011101111");
    EXPECT_EQ(form.SendPulse.Text(), " 550");
    EXPECT_EQ(form.HScroll1.Min(), 0);
    EXPECT_EQ(form.HScroll1.Max(), 0);
    EXPECT_EQ(form.HScroll1.Value(), 0);
    EXPECT_TRUE(bench.ui.MessageBoxes().empty());
}

// The engine outlives the window, so a validation can be left over from an earlier one. If opening
// kept it, the store button would accept a code that was not validated in this window.
TEST(Form1Opening, ResetsTheValidation) {
    ManagerBench bench;
    bench.engine.ValidationState = {true, 1, "0101"};
    bench.Open();
    EXPECT_FALSE(bench.engine.ValidationState.Validated);
    EXPECT_EQ(bench.engine.ValidationState.PendingCount, 0);
}

// Zonbo and the TxD transmitter are not kept together. ITYPE= 9 is the IRMouse value 8 plus 1 for
// TxD. Opening with a zone set clears the TxD box, which lowers the setting to 8 and writes it to
// the file during the opening itself.
TEST(Form1Opening, AnIRMouseTxDConfigurationWithZonboZone3) {
    fixture::GeneralKeys keys = QuietKeys();
    keys.itype = "9";
    keys.zonbo = "3";
    ManagerBench bench(keys);
    Form1& form = bench.Open();
    EXPECT_TRUE(form.IRMouseMenu.Checked());
    EXPECT_FALSE(form.StdDcdMenu.Checked());
    EXPECT_EQ(form.ReceiverType.Caption(), "IRMouse");
    EXPECT_EQ(bench.engine.ReceiverKind, engine::kIRMouseReceiver);
    EXPECT_EQ(form.Zone.Text(), "3");
    EXPECT_TRUE(form.Zone.Visible());
    EXPECT_EQ(form.ZonboCheckbox.Value(), ui::kChecked);
    EXPECT_TRUE(form.ZoneNr.Visible());
    EXPECT_TRUE(form.ZonboAnswer.Visible());
    EXPECT_EQ(form.TxDCheckBox.Value(), ui::kUnchecked);
    EXPECT_FALSE(form.TxDCheckBox.Enabled());
    EXPECT_TRUE(form.IrDACheckBox.Enabled()) << "clearing TxD enabled it again";
    EXPECT_EQ(bench.engine.Settings.InterfaceType, 8);
    // The setting holds the zone number itself, not a yes or no.
    EXPECT_EQ(bench.engine.Settings.ZonboEnabled, 3);
    EXPECT_NE(bench.folder.ReadConfig().find("ITYPE= 8\r\n"), std::string::npos);
    EXPECT_EQ(bench.sim.Mode(), driver::kModeZonbo);
}

TEST(Form1Opening, ATxDTransmitterSetsTheBoxAndTheInfraredMode) {
    fixture::GeneralKeys keys = QuietKeys();
    keys.itype = "1";
    ManagerBench bench(keys);
    Form1& form = bench.Open();
    EXPECT_EQ(form.TxDCheckBox.Value(), ui::kChecked);
    // The two transmitter boxes exclude each other: while TxD is checked, IrDA cannot be chosen.
    EXPECT_FALSE(form.IrDACheckBox.Enabled());
    EXPECT_EQ(bench.sim.Mode(), driver::kModeInfrared);
    // Without Zonbo nothing clears TxD, so the 1 from the file survives the opening.
    EXPECT_EQ(bench.engine.Settings.InterfaceType, 1);
}

// Two benches are used because beeping is read from the configuration a bench is built with, and
// the beeps are collected in that bench's own simulated driver.
TEST(Form1Opening, BeepsThriceWhenBeepingIsOnAndIsSilentOtherwise) {
    ManagerBench quiet;
    quiet.Open();
    EXPECT_TRUE(quiet.sim.Beeps().empty());
    EXPECT_EQ(quiet.form->BeepCheckbox.Value(), ui::kUnchecked);

    fixture::GeneralKeys keys = QuietKeys();
    keys.beepOn = "1";
    ManagerBench loud(keys);
    loud.Open();
    EXPECT_EQ(loud.form->BeepCheckbox.Value(), ui::kChecked);
    const std::vector<sim::Beep> expected = {{5000, 50}, {2000, 50}, {5000, 50}};
    EXPECT_EQ(loud.sim.Beeps(), expected);
}

TEST(Form1Opening, AProtocolIndexOutsideTheListSelectsNothing) {
    fixture::GeneralKeys keys = QuietKeys();
    // The list has six entries, 0 to 5, so 17 points past its end. Opening must treat that as no
    // selection and carry on, not stop halfway.
    keys.protocol = "17";
    ManagerBench bench(keys);
    Form1& form = bench.Open();
    EXPECT_EQ(form.Protocol.ListIndex(), -1);
    EXPECT_EQ(form.HScroll1.Max(), 0) << "the steps after it still ran";
    EXPECT_EQ(form.TestListBox.ListCount(), 8);
}

struct BrokenConfig {
    const char* name;
    std::string text;
};

// TestWithParam fits here, as no fixture supplies a Test base already. The bench is built in the
// test body because its text comes from the parameter.
class Form1BrokenConfiguration : public ::testing::TestWithParam<BrokenConfig> {};

TEST_P(Form1BrokenConfiguration, ShowsTheErrorAndClosesWithoutWritingTheText) {
    ManagerBench bench(GetParam().text);
    const std::string before = bench.folder.ReadConfig();
    // The window is made and loaded by hand, because it closes itself during Load and the test has
    // to look at it afterwards.
    auto form = ui::Make<Form1>(bench.ui, bench.engine);
    form->Load();
    EXPECT_FALSE(form->Loaded()) << "the window closed";
    ASSERT_EQ(bench.ui.MessageBoxes().size(), 1U);
    const ui::testing::MsgBoxRecord& box = bench.ui.MessageBoxes()[0];
    EXPECT_EQ(box.prompt,
              "There is an error in the configuration file.\r\nThe application will be closed.\r\n"
              "Please write to zent-support@zent.invalid for support.");
    EXPECT_EQ(box.icon, ui::MsgBoxIcon::Critical);
    EXPECT_EQ(bench.folder.ReadConfig(), before);
    // The NoEnd text has BEEPON= 1, so silence shows that the configuration is checked before the
    // opening steps that beep or save.
    EXPECT_TRUE(bench.sim.Beeps().empty());
}

// The markers are matched with their case: [end] in small letters does not close the configuration
// and fails like a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Form1BrokenConfiguration,
    ::testing::Values(
        BrokenConfig{"NoGeneral", "[SONY]\r\nGPROTO=1\r\n[END]\r\n"},
        // A save would cut off the command after the last ']'; the port of COMPORT= is there
        // and would be chosen, and beeping is on, both of which save.
        BrokenConfig{"NoEnd", "[General]\r\nCOMPORT= 1\r\nPROTOCOL= 0\r\nPROCDELAY= 10\r\n"
                              "ITYPE= 0\r\nBEEPON= 1\r\nZONBO= 0\r\n[SONY]\r\nGPROTO=1\r\n"
                              "G101010010000,Power\r\n"},
        BrokenConfig{"LowerCaseEnd", "[General]\r\nCOMPORT= 31\r\n[SONY]\r\nGPROTO=1\r\n[end]\r\n"}),
    [](const auto& info) { return info.param.name; });

TEST(Form1Closing, OKSwitchesDTROffAndSavesTheText) {
    ManagerBench bench;
    Form1& form = bench.Open();
    form.Protocol.UserSelect(1);  // PROTOCOL= is rewritten in the text only
    // Shows that the selection alone did not save, so the same search after the click proves that
    // closing did.
    EXPECT_EQ(bench.folder.ReadConfig().find("PROTOCOL= 1"), std::string::npos);
    // Drops the calls made while opening, so that the first entry checked below belongs to the
    // closing.
    bench.sim.ClearLineLog();
    form.OKButton.UserClick();
    EXPECT_FALSE(form.Loaded());
    // Has to be an ASSERT, because front() on an empty log is undefined.
    ASSERT_FALSE(bench.sim.LineLog().empty());
    EXPECT_EQ(bench.sim.LineLog().front(), (sim::LineCall{"DTR", 0}));
    EXPECT_NE(bench.folder.ReadConfig().find("PROTOCOL= 1"), std::string::npos);
    EXPECT_EQ(bench.sim.PortInUse(), 1) << "the port stays open for the plug-in";
}

TEST(Form1Closing, TheCloseBoxSavesToo) {
    ManagerBench bench;
    Form1& form = bench.Open();
    form.Protocol.UserSelect(2);
    // Unloads without the OK button, so the save must also be part of the window's own closing and
    // not just of the click.
    form.Unload();
    EXPECT_NE(bench.folder.ReadConfig().find("PROTOCOL= 2"), std::string::npos);
}

// OK saves once and the unloading saves again. Both fail here, but the person is told once, and a
// failure must not keep the window open.
TEST(Form1Closing, AFailedSaveIsShownAndTheWindowClosesAllTheSame) {
    ManagerBench bench;
    Form1& form = bench.Open();
    std::filesystem::remove(bench.folder.ConfigPath());
    std::filesystem::create_directory(bench.folder.ConfigPath());  // nothing can replace it
    form.OKButton.UserClick();
    EXPECT_FALSE(form.Loaded());
    ASSERT_EQ(bench.ui.MessageBoxes().size(), 1U) << "one message for the two saves";
    EXPECT_NE(bench.ui.MessageBoxes()[0].prompt.find("could not be saved"), std::string::npos);
    EXPECT_EQ(bench.ui.MessageBoxes()[0].icon, ui::MsgBoxIcon::Exclamation);
}

TEST(Form1Closing, TheOKButtonUnloadsTheProtocolEditor) {
    ManagerBench bench;
    Form1& form = bench.Open();
    auto editor = ui::Make<ui::Form>(bench.ui, "NewProtocol");
    editor->Load();
    // The window is handed a plain pointer, so the test keeps the editor alive in its own variable
    // until after the click.
    form.AttachProtocolEditor(editor.get());
    form.OKButton.UserClick();
    EXPECT_FALSE(editor->Loaded());
}

TEST(RemoteManager, ShowsTheWindowModallyAndLeavesTheEngineStateForThePlugIn) {
    ManagerBench bench;
    std::unique_ptr<RemoteManager> manager = MakeRemoteManager(bench.engine, bench.ui);
    ASSERT_NE(manager, nullptr);
    // Must be registered before ShowModal, which runs it in place of a person using the window.
    bench.ui.OnModal<Form1>("Form1", std::function<void(Form1&)>([&bench](Form1& form) {
        // The manager makes this window itself, so the bench has to be told which one to record
        // into.
        bench.window = &form;
        // These bits are the stored code of SONY's Power, so the recording is recognised and
        // selects that protocol and command.
        bench.Record(testing::Encoded("SONY", "101010010000"));
        form.OKButton.UserClick();
    }));
    manager->ShowModal();
    EXPECT_EQ(bench.ui.ModalShows(), std::vector<std::string>{"Form1"});
    EXPECT_TRUE(bench.ui.Problems().empty());
    // The window is gone by now. These values must live in the engine, where the plug-in goes on
    // using them.
    EXPECT_EQ(bench.engine.CurrentProtocol, "SONY");
    EXPECT_EQ(bench.engine.CurrentCommand, "Power");
    EXPECT_EQ(bench.engine.GenericKind, engine::kFamilyPulseWidth);
    EXPECT_FALSE(bench.engine.Recording.Buffer.empty());
    EXPECT_NE(bench.folder.ReadConfig().find("PROTOCOL= 1"), std::string::npos);

    // Opened again, it starts from its design state and runs its opening again.
    bench.ui.OnModal("Form1", [](ui::Form& form) {
        // The cast to a reference throws if some other form is shown, so the test cannot go on
        // with the wrong window.
        auto& window = dynamic_cast<Form1&>(form);
        EXPECT_EQ(window.IRCommand.Caption(), "");
        // The selection comes back through PROTOCOL= 1, saved by the first closing, while the
        // caption of the last command starts empty again.
        EXPECT_EQ(window.Protocol.Text(), "SONY");
        window.Unload();
    });
    manager->ShowModal();
    EXPECT_EQ(bench.ui.ModalShows().size(), 2U);
}

// The text has no [General], so loading shows the error and closes the window. The manager must
// notice this and not go on to show a window that is already closed.
TEST(RemoteManager, ABrokenConfigurationIsNeverShown) {
    ManagerBench bench(std::string("[SONY]\r\n[END]\r\n"));
    std::unique_ptr<RemoteManager> manager = MakeRemoteManager(bench.engine, bench.ui);
    manager->ShowModal();
    EXPECT_TRUE(bench.ui.ModalShows().empty());
    EXPECT_EQ(bench.ui.MessageBoxes().size(), 1U);
}

}  // namespace
}  // namespace zent::manager
