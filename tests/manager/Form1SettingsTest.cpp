// The settings controls of the remote manager: ports, receiver kind, transmitter line, IrDA,
// beeps, the Zonbo interface, the compact size and the help menu.
#include <gtest/gtest.h>

#include "ManagerBench.h"

namespace zent::manager {
namespace {

using testing::ManagerBench;
using testing::QuietKeys;

// The tests open the manager's window modeless, work its settings controls as a person would, and
// check the result in several places: the control itself, the engine's settings, the simulated
// driver and the text of the configuration file. Stored settings such as the COM port go in
// through the keys, because the bench writes and reads the configuration in its constructor. The
// simulated ports must be arranged before Open, since the window tries them as it opens. Failures
// meant for a later action are set after Open. The remaining tests cover the compact size, the
// help entries and the menu captions.
fixture::GeneralKeys KeysWithPort(const char* port) {
    fixture::GeneralKeys keys = QuietKeys();
    keys.comPort = port;
    return keys;
}

// Ports 1 to 30 are all removed first and the given ones put back, so the result does not depend
// on the simulator's defaults; an empty list leaves none of them.
void OnlyPortsPresent(sim::SimKavrin& sim, std::initializer_list<int> ports) {
    for (int port = 1; port <= 30; ++port) sim.SetPortPresent(port, false);
    for (int port : ports) sim.SetPortPresent(port, true);
}

// Copies the captions in list order, so that one comparison checks content, order and count; an
// empty list gives an empty vector.
std::vector<std::string> Entries(const ui::ListControl& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return entries;
}

TEST(Form1Ports, ListsThePortsThatOpenAndSelectsComPort) {
    // The stored port is the last of the three present, so a window that just selected the first
    // entry would fail.
    ManagerBench bench(KeysWithPort("12"));
    OnlyPortsPresent(bench.sim, {1, 3, 12});
    Form1& form = bench.Open();
    EXPECT_EQ(Entries(form.ComList), (std::vector<std::string>{"COM 1", "COM 3", "COM 12"}));
    EXPECT_EQ(form.ComList.Text(), "COM 12");
    EXPECT_EQ(form.ComList.BackColor(), ui::kGreen);
    EXPECT_EQ(bench.engine.Settings.ComPort, 12);
    // The driver must really hold the port, beyond the setting and the list naming it.
    EXPECT_EQ(bench.sim.PortInUse(), 12);
    EXPECT_TRUE(bench.sim.Lines().Rts);
    EXPECT_FALSE(bench.sim.Lines().Txd);
    EXPECT_TRUE(bench.ui.MessageBoxes().empty());
}

TEST(Form1Ports, NoPortAtAllIsReported) {
    ManagerBench bench;
    // The stored port 1 is missing too, so there is nothing to fall back on.
    OnlyPortsPresent(bench.sim, {});
    Form1& form = bench.Open();
    EXPECT_EQ(form.ComList.ListCount(), 0);
    // ASSERT rather than EXPECT, because the next line indexes the first box.
    ASSERT_EQ(bench.ui.MessageBoxes().size(), 1U);
    EXPECT_EQ(bench.ui.MessageBoxes()[0].prompt, "There is no COM port available");
}

// With one failure the port opens on the retry and the list turns green after 0.2 s. With three
// failures the window gives up, and the list turns red after 0.6 s.
TEST(Form1Ports, AChosenPortIsStoredAndColouredByWhetherItOpened) {
    struct Case {
        int failures;
        ui::Color colour;
        int delays;
    };
    for (const Case& c : {Case{1, ui::kGreen, 1}, Case{3, ui::kRed, 3}}) {
        // Each case gets a bench of its own, so no port, setting or clock reading carries over.
        ManagerBench bench;
        OnlyPortsPresent(bench.sim, {1, 7});
        Form1& form = bench.Open();
        // Set after Open, so that the window's own search for ports does not use up the failures.
        bench.sim.SetPortFailures(7, c.failures);
        // The clock is virtual, so the waiting time can be compared exactly.
        const std::int64_t before = bench.sim.NowMicros();
        // The list holds COM 1 and COM 7, so index 1 is COM 7.
        form.ComList.UserSelect(1);
        EXPECT_EQ(form.ComList.BackColor(), c.colour) << c.failures;
        // Holds in the red case as well: the choice is kept even when the port did not open.
        EXPECT_EQ(bench.engine.Settings.ComPort, 7);
        EXPECT_NE(bench.folder.ReadConfig().find("COMPORT= 7\r\n"), std::string::npos);
        EXPECT_EQ(bench.sim.NowMicros() - before, 200000 * c.delays) << "0.2 s after each failure";
    }
}

// InterfaceType is a sum in which the IRMouse receiver counts 8. Choosing it again must not give
// 16, and choosing the standard receiver twice must not give -8.
TEST(Form1Receiver, IRMouseTwiceAddsEightOnceAndStandardTakesItAwayOnce) {
    ManagerBench bench;
    Form1& form = bench.Open();
    form.IRMouseMenu.UserClick();
    form.IRMouseMenu.UserClick();
    EXPECT_EQ(bench.engine.Settings.InterfaceType, 8);
    EXPECT_TRUE(form.IRMouseMenu.Checked());
    // The two menu entries exclude each other, so checking one has to clear the other.
    EXPECT_FALSE(form.StdDcdMenu.Checked());
    EXPECT_EQ(form.ReceiverType.Caption(), "IRMouse");
    EXPECT_EQ(bench.engine.ReceiverKind, engine::kIRMouseReceiver);
    EXPECT_NE(bench.folder.ReadConfig().find("ITYPE= 8\r\n"), std::string::npos);

    form.StdDcdMenu.UserClick();
    form.StdDcdMenu.UserClick();
    EXPECT_EQ(bench.engine.Settings.InterfaceType, 0);
    EXPECT_TRUE(form.StdDcdMenu.Checked());
    EXPECT_FALSE(form.IRMouseMenu.Checked());
    EXPECT_EQ(bench.engine.ReceiverKind, engine::kStandardReceiver);
    EXPECT_NE(bench.folder.ReadConfig().find("ITYPE= 0\r\n"), std::string::npos);
}

// The transmitter line adds 1 to the stored 8, giving 9, and takes away only that 1 again, so the
// receiver choice survives both clicks.
TEST(Form1Transmitter, TxDKeepsTheReceiverPart) {
    fixture::GeneralKeys keys = QuietKeys();
    keys.itype = "8";
    ManagerBench bench(keys);
    Form1& form = bench.Open();
    form.TxDCheckBox.UserClick();
    EXPECT_EQ(bench.engine.Settings.InterfaceType, 9);
    // While TxD is on the IrDA box is locked; it is released below when TxD goes off.
    EXPECT_FALSE(form.IrDACheckBox.Enabled());
    EXPECT_EQ(bench.sim.Mode(), driver::kModeInfrared);
    form.TxDCheckBox.UserClick();
    EXPECT_EQ(bench.engine.Settings.InterfaceType, 8);
    EXPECT_TRUE(form.IrDACheckBox.Enabled());
    EXPECT_NE(bench.folder.ReadConfig().find("ITYPE= 8\r\n"), std::string::npos);
}

TEST(Form1Transmitter, IrDAIsRefusedAndLeavesBothBoxesUsable) {
    ManagerBench bench;
    Form1& form = bench.Open();
    // Kept for the comparison at the end, which shows that the refused click wrote nothing.
    const std::string before = bench.folder.ReadConfig();
    form.IrDACheckBox.UserClick();
    ASSERT_EQ(bench.ui.MessageBoxes().size(), 1U);
    EXPECT_EQ(bench.ui.MessageBoxes()[0].prompt, "Not yet implemented");
    EXPECT_EQ(bench.ui.MessageBoxes()[0].icon, ui::MsgBoxIcon::Exclamation);
    // The click had checked the box, so the window must clear it again after the message.
    EXPECT_EQ(form.IrDACheckBox.Value(), ui::kUnchecked);
    EXPECT_TRUE(form.TxDCheckBox.Enabled());
    EXPECT_EQ(bench.folder.ReadConfig(), before);
}

TEST(Form1Beep, TheBoxWritesBeepOn) {
    ManagerBench bench;
    Form1& form = bench.Open();
    // QuietKeys starts with beeping off, so the first click switches it on.
    form.BeepCheckbox.UserClick();
    EXPECT_TRUE(bench.engine.Settings.BeepOn);
    EXPECT_NE(bench.folder.ReadConfig().find("BEEPON= 1\r\n"), std::string::npos);
    form.BeepCheckbox.UserClick();
    EXPECT_FALSE(bench.engine.Settings.BeepOn);
    EXPECT_NE(bench.folder.ReadConfig().find("BEEPON= 0\r\n"), std::string::npos);
}

// ZonboEnabled carries two things in one number: 0 means off, and any other value is the selected
// zone counted from 1.
TEST(Form1Zonbo, SwitchingTheInterfaceOnAndOff) {
    ManagerBench bench;
    Form1& form = bench.Open();
    form.ZonboCheckbox.UserClick();
    EXPECT_EQ(bench.engine.Settings.ZonboEnabled, 1);
    EXPECT_EQ(form.Zone.Text(), "1");
    EXPECT_TRUE(form.Zone.Visible());
    EXPECT_TRUE(form.ZoneNr.Visible());
    EXPECT_TRUE(form.ZonboAnswer.Visible());
    // Zonbo and TxD are not used together: switching Zonbo on clears and locks the TxD box until
    // Zonbo goes off.
    EXPECT_EQ(form.TxDCheckBox.Value(), ui::kUnchecked);
    EXPECT_FALSE(form.TxDCheckBox.Enabled());
    // The driver has to change mode at once, not at the next send.
    EXPECT_EQ(bench.sim.Mode(), driver::kModeZonbo);
    EXPECT_NE(bench.folder.ReadConfig().find("ZONBO= 1\r\n"), std::string::npos);

    form.Zone.UserSelect(5);
    // The list index counts from 0 and the setting from 1, so index 5 is stored as zone 6.
    EXPECT_EQ(bench.engine.Settings.ZonboEnabled, 6);
    EXPECT_NE(bench.folder.ReadConfig().find("ZONBO= 6\r\n"), std::string::npos);

    form.ZonboCheckbox.UserClick();
    // Off is stored as 0, which replaces the zone number 6.
    EXPECT_EQ(bench.engine.Settings.ZonboEnabled, 0);
    EXPECT_FALSE(form.Zone.Visible());
    EXPECT_FALSE(form.ZoneNr.Visible());
    EXPECT_TRUE(form.TxDCheckBox.Enabled());
    EXPECT_NE(bench.folder.ReadConfig().find("ZONBO= 0\r\n"), std::string::npos);
}

TEST(Form1Compact, ShrinkingAndEnlargingChangesSizeAndCaption) {
    ManagerBench bench;
    Form1& form = bench.Open();
    // The same button works both ways, so the second click must restore the size and caption of
    // the full window.
    form.MinButton.UserClick();
    EXPECT_FALSE(form.WindowFullSize());
    EXPECT_EQ(form.Width(), kCompactWidth);
    EXPECT_EQ(form.Height(), kCompactHeight);
    EXPECT_EQ(form.Caption(), "Sendzent v1.3.34");
    form.MinButton.UserClick();
    EXPECT_TRUE(form.WindowFullSize());
    EXPECT_EQ(form.Width(), kFullWidth);
    EXPECT_EQ(form.Height(), kFullHeight);
    EXPECT_EQ(form.Caption(), "Orvel's Zent v1.3.34");
}

TEST(Form1Compact, TheCompactWindowShowsItsUpperLeftControlsWhole) {
    ManagerBench bench;
    Form1& form = bench.Open();
    form.MinButton.UserClick();
    // The client area is given in pixels, while control positions are in twips, so it is converted
    // before comparing. The client size is used because the outer size includes the frame and the
    // caption bar.
    const int width = ui::PixelsToTwips(form.ClientWidthPixels());
    const int height = ui::PixelsToTwips(form.ClientHeightPixels());
    // The casts give the braced list a single element type, which the loop needs because the
    // controls are of different classes.
    for (const ui::Control* control :
         {static_cast<ui::Control*>(&form.Protocol), static_cast<ui::Control*>(&form.SendCmd),
          static_cast<ui::Control*>(&form.SendButton), static_cast<ui::Control*>(&form.Zone),
          static_cast<ui::Control*>(&form.MinButton)}) {
        // Left plus width is the right edge; it may touch the client edge but not pass it.
        EXPECT_LE(control->Left() + control->Width(), width) << control->Name();
        EXPECT_LE(control->Top() + control->Height(), height) << control->Name();
    }
}

// The arguments are compared as a vector with one string, so a path containing spaces would still
// have to arrive as one argument.
TEST(Form1Help, ContentsAndWebPageGoToTheDesktopsOpenerAsOneArgument) {
    ManagerBench bench;
    Form1& form = bench.Open();
    form.HelpContentMenu.UserClick();
    form.WebPageMenu.UserClick();
    ASSERT_EQ(bench.ui.Programs().size(), 2U);
    EXPECT_EQ(bench.ui.Programs()[0].program, "xdg-open");
    EXPECT_EQ(bench.ui.Programs()[0].arguments,
              std::vector<std::string>{(bench.folder.Path() / "help.html").string()});
    EXPECT_EQ(bench.ui.Programs()[1].program, "xdg-open");
    EXPECT_EQ(bench.ui.Programs()[1].arguments, std::vector<std::string>{"https://zent.example.org/"});
    // A successful start is silent.
    EXPECT_TRUE(bench.ui.MessageBoxes().empty());
}

TEST(Form1Help, AnOpenerThatCannotStartIsReported) {
    ManagerBench bench;
    Form1& form = bench.Open();
    // Makes the start itself fail, unlike the next test, where the program starts and fails
    // afterwards.
    bench.ui.SetProgramsStart(false);
    form.HelpContentMenu.UserClick();
    ASSERT_EQ(bench.ui.MessageBoxes().size(), 1U);
    EXPECT_NE(bench.ui.MessageBoxes()[0].prompt.find("xdg-open"), std::string::npos);
}

// An opener that starts and then fails (no browser, or one that will not run as root) used to
// leave the person with nothing: the window names what to open by hand.
TEST(Form1Help, AnOpenerThatFailsLaterNamesWhatToOpen) {
    ManagerBench bench;
    Form1& form = bench.Open();
    bench.ui.SetProgramsFailWith("xdg-open ended with status 3: no method available");
    // Both entries fail, so two boxes appear in the order of the clicks, each naming its own
    // target.
    form.HelpContentMenu.UserClick();
    form.WebPageMenu.UserClick();
    ASSERT_EQ(bench.ui.MessageBoxes().size(), 2U);
    const std::string help = (bench.folder.Path() / "help.html").string();
    EXPECT_NE(bench.ui.MessageBoxes()[0].prompt.find("Open it yourself: " + help), std::string::npos)
        << bench.ui.MessageBoxes()[0].prompt;
    // The opener's own words are passed on next to the advice, so the person can see the cause.
    EXPECT_NE(bench.ui.MessageBoxes()[0].prompt.find("no method available"), std::string::npos);
    EXPECT_NE(bench.ui.MessageBoxes()[1].prompt.find("Open it yourself: https://zent.example.org/"),
              std::string::npos);
}

TEST(Form1Help, UpdatesAndAbout) {
    ManagerBench bench;
    Form1& form = bench.Open();
    form.UpdateMenu.UserClick();
    form.AboutMenu.UserClick();
    ASSERT_EQ(bench.ui.MessageBoxes().size(), 2U);
    // The same text as for the refused IrDA box.
    EXPECT_EQ(bench.ui.MessageBoxes()[0].prompt, "Not yet implemented");
    EXPECT_EQ(bench.ui.MessageBoxes()[1].prompt,
              "Zent Input Plugin for Halvane v1.3.34\r\nhttps://zent.example.org/\r\n"
              "https://zent.example.org/remote-manager/\r\n mail to: zent-support@zent.invalid");
}

TEST(Form1Menus, CaptionsAccessKeysAndSeparators) {
    ManagerBench bench;
    Form1& form = bench.Open();
    // Collects the captions in menu order, separators included, so a moved or missing entry
    // changes the result.
    const auto captions = [](const ui::Menu& menu) {
        std::vector<std::string> all;
        for (const auto& item : menu.Items()) all.push_back(item->Caption());
        return all;
    };
    EXPECT_EQ(form.FileMenu.Caption(), "&File");
    // The ampersand marks the access key that follows it, and a lone hyphen is the caption of a
    // separator.
    EXPECT_EQ(captions(form.FileMenu),
              (std::vector<std::string>{"&New Protocol", "&Edit Protocol", "&Delete Protocol", "-",
                                        "&AutoCalibrate", "&ProcDelay", "-", "E&xit"}));
    EXPECT_EQ(captions(form.InterfaceMenu), (std::vector<std::string>{"Standard &DCD", "IR Mouse"}));
    EXPECT_EQ(captions(form.HelpMenu),
              (std::vector<std::string>{"&Contents", "&Web Page", "Check for &Updates", "-", "&About"}));
    // Checks that the hyphen entries really act as separators and are not ordinary entries with
    // that caption.
    EXPECT_TRUE(form.FileSeparator1.IsSeparator());
    EXPECT_TRUE(form.HelpSeparator.IsSeparator());
}

}  // namespace
}  // namespace zent::manager
