// The hardware dialog: the port scan and list, the transmitter line with the receiver flag
// kept, the Zonbo and Beep boxes, what the load writes back or leaves alone, and showing the
// one instance again. Checked on tovrel.cfg's text and on the simulated driver's line log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/output/frmConfigure.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::output {
namespace {

using fixture::Config;
using fixture::GeneralKeys;
using sim::LineCall;
using ui::testing::ScriptedUi;

// A simulated interface whose port scan can be told to miss a port a few times.
class ScanKavrin : public sim::SimKavrin {
public:
    // Gives the port a number of failures to report. A port never named here has no entry and
    // answers as the simulator does.
    void SetScanMisses(std::int32_t port, int misses) { m_misses[port] = misses; }
    // The base is asked first, even when a miss follows, so the call still reaches the line log
    // and the tests can count every try. With two misses set on a present port the answers are 0,
    // 0 and then the real one.
    std::int32_t JustOpenCom(std::int32_t port) override {
        const std::int32_t exists = SimKavrin::JustOpenCom(port);
        auto found = m_misses.find(port);
        if (found == m_misses.end() || found->second == 0) return exists;
        // The count falls per call and not per scan, so once it is used up the later opening of
        // the port in use also gets the real answer.
        --found->second;
        return 0;
    }

private:
    std::map<std::int32_t, int> m_misses;
};

// Holds one dialog over a real engine, a simulated driver and a scripted screen. A test writes
// tovrel.cfg first, then calls Touched, Show or Act, because the load reads the file on the first
// touch. What the dialog did is then read from File, from the engine's Settings and from the
// driver's log.
class ConfigureDialog : public ::testing::Test {
protected:
    void Write(const std::string& text) { folder.WriteConfig(text); }
    // Sets each of the 30 ports the scan covers, present or not, so the result does not depend on
    // what the simulator starts with. An empty list leaves no port at all.
    void OnlyPorts(const std::vector<std::int32_t>& present) {
        for (std::int32_t port = 1; port <= 30; ++port)
            driver.SetPortPresent(port, std::find(present.begin(), present.end(), port) != present.end());
    }
    // The first touch loads the dialog, hidden, as the panel's start-up does.
    frmConfigure& Touched() {
        (void)form->ComList.ListCount();
        return *form;
    }
    // The action has to be registered before ShowDialog, which runs it while the dialog is up.
    // Checks made after Show therefore see the state the dialog was left in.
    void Show(std::function<void(frmConfigure&)> action) {
        ui.OnModal<frmConfigure>("frmConfigure", std::move(action));
        form->ShowDialog();
        // The front element is read only when the check fails, that is when the list has an
        // element, since the macro evaluates the streamed text on failure alone.
        EXPECT_TRUE(ui.Problems().empty()) << ui.Problems().front();
    }
    // The person opens the dialog, does this and leaves with OK.
    void Act(std::function<void(frmConfigure&)> action) {
        // The action is captured by value, so the stored handler does not depend on this call's
        // parameter. OK is clicked here, so an action passed to Act must not click it itself.
        Show([action](frmConfigure& dialog) {
            action(dialog);
            EXPECT_TRUE(dialog.OKButton.UserClick());
        });
    }
    // Returns the calls logged from that position on. Taking the log size before a step and
    // passing it here isolates that step's calls; the minimum keeps the start iterator within the
    // log, so a position at or past the end gives an empty list.
    std::vector<LineCall> LogFrom(std::size_t first) const {
        const auto log = driver.LineLog();
        return {log.begin() + static_cast<std::ptrdiff_t>(std::min(first, log.size())), log.end()};
    }
    std::string File() const { return folder.ReadConfig(); }

    // The order of these members matters. The engine needs the folder's path and the driver, and
    // the form needs the screen and the engine, so each is built after what it uses, and the form
    // is destroyed first.
    fixture::TempFolder folder;
    ScanKavrin driver;
    engine::ZentMod engine{folder.Path(), driver};
    ScriptedUi ui;
    std::unique_ptr<frmConfigure> form = ui::Make<frmConfigure>(ui, engine);
};

std::vector<std::string> Items(const ui::ListControl& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
    return items;
}

// The log entries of one port's scan: Scan(2, 3) is JustOpenCom 2 three times, what a missing port
// leaves, and Scan(1, 1) is what a port that opens at once leaves.
std::vector<LineCall> Scan(std::int32_t port, int tries) {
    return std::vector<LineCall>(static_cast<std::size_t>(tries), LineCall{"JustOpenCom", port});
}

void Append(std::vector<LineCall>& to, const std::vector<LineCall>& calls) {
    to.insert(to.end(), calls.begin(), calls.end());
}

const std::vector<LineCall> kLinesSet = {{"RTS", -1}, {"TXD", 0}};

// --- design ---------------------------------------------------------------------------------

TEST_F(ConfigureDialog, ControlsShowTheirCaptionsAndTips) {
    Write(Config());
    struct Design {
        const char* name;
        // Position within a control array, such as IntType, or -1 for a control that stands alone.
        int index;
        const char* caption;
        const char* tip;
    };
    const Design controls[] = {
        {"Frame1", -1, "Interface configuration", ""},
        {"Label1", -1, "COM port", ""},
        {"Label2", -1, "Output type", ""},
        {"IntType", 0, "DTR", "Select if DTR based Send interface is used"},
        {"IntType", 1, "TxD", "Select if TxD based Send interface is used"},
        {"ZonboCheckBox", -1, "Zonbo", "Select if Zonbo interface available"},
        {"BeepCheck", -1, "Beep",
         "Select if you want to hear a beep on the server when a command is sent."},
        {"OKButton", -1, "OK", "Click when the configuration is finished."}};
    for (const Design& c : controls) {
        const auto& control = form->Get<ui::CaptionedControl>(c.name, c.index);
        EXPECT_EQ(control.Caption(), c.caption) << c.name;
        EXPECT_EQ(control.ToolTipText(), c.tip) << c.name;
    }
    EXPECT_EQ(form->ComList.ToolTipText(), "Select COM port for the output interface ");
    EXPECT_EQ(form->Caption(), "Configure Infrared Hardware Interface");
    // Addresses are compared, so the lookup by name must give the very same control as the
    // accessor and not an equal copy.
    EXPECT_EQ(&form->Get<ui::OptionButton>("IntType", 1), &form->IntType(1));
}

// --- the port list ----------------------------------------------------------------------------

TEST_F(ConfigureDialog, ListsThePortsThatOpenWithTheConfiguredOneSelected) {
    // The line after the end marker shows whether the load saved: a save drops it, which is why
    // the file is later compared with the plain text.
    Write(Config({.comPort = "3"}) + "\r\nnotes after the end marker\r\n");
    OnlyPorts({1, 3});
    frmConfigure& dialog = Touched();

    EXPECT_EQ(Items(dialog.ComList), (std::vector<std::string>{"COM1", "COM3"}));
    EXPECT_EQ(dialog.ComList.Text(), "COM3");
    EXPECT_EQ(dialog.ComList.BackColor(), ui::kGreen);
    EXPECT_EQ(engine.Settings.ComPort, 3);
    // Port 1 opens on the first try, port 2 is missing and takes all three, and port 3 opens at
    // once. The whole log is compared, so the order of the calls counts as well as their number.
    std::vector<LineCall> expected = Scan(1, 1);
    Append(expected, Scan(2, 3));
    Append(expected, Scan(3, 1));
    // Selecting the configured port opens it.
    Append(expected, {{"OpenCom", 3}, {"RTS", -1}, {"TXD", 0}});
    // The scan goes on after the configured port is found: 27 missing ports with three tries each
    // add 81 calls.
    for (std::int32_t port = 4; port <= 30; ++port) Append(expected, Scan(port, 3));
    // When the scan is over the port in use is opened once more, and the mode and both lines are
    // set.
    Append(expected, {{"JustOpenCom", 3}, {"SetMode", 1}, {"RTS", -1}, {"TXD", 0}});
    EXPECT_EQ(driver.LineLog(), expected);
    EXPECT_EQ(File(), Config({.comPort = "3"})) << "the load saves the text it read";

    const std::size_t before = driver.LineLog().size();
    // Row 0 is COM1. The row is not the port number, since missing ports have no row.
    Act([](frmConfigure& d) { EXPECT_TRUE(d.ComList.UserSelect(0)); });
    EXPECT_EQ(File(), Config({.comPort = "1"}));
    EXPECT_EQ(engine.Settings.ComPort, 1);
    // A pick opens the new port and sets its lines, with no new scan and no mode change.
    EXPECT_EQ(LogFrom(before), (std::vector<LineCall>{{"OpenCom", 1}, {"RTS", -1}, {"TXD", 0}}));
    EXPECT_EQ(driver.PortInUse(), 1);
}

TEST_F(ConfigureDialog, AConfiguredPortThatIsNotThereLeavesNoPortUntilOneIsPicked) {
    Write(Config({.comPort = "5"}));
    OnlyPorts({1, 3});
    frmConfigure& dialog = Touched();

    EXPECT_EQ(dialog.ComList.ListIndex(), -1);
    // The port in memory drops to 0 while the file keeps 5, so a port that is missing only for now
    // is not lost from the configuration by opening the dialog.
    EXPECT_EQ(engine.Settings.ComPort, 0);
    EXPECT_EQ(File(), Config({.comPort = "5"}));
    const auto log = driver.LineLog();
    // Stops the test here if the log is short, because the next check steps back four entries from
    // its end.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(std::vector<LineCall>(log.end() - 4, log.end()),
              (std::vector<LineCall>{{"JustOpenCom", 0}, {"SetMode", 1}, {"RTS", -1}, {"TXD", 0}}));
    // OpenCom comes from selecting a row, and port 5 has no row to select.
    EXPECT_EQ(std::count(log.begin(), log.end(), LineCall{"OpenCom", 5}), 0);

    // The list holds COM1 and COM3, so row 1 is port 3.
    Act([](frmConfigure& d) { EXPECT_TRUE(d.ComList.UserSelect(1)); });
    EXPECT_EQ(engine.Settings.ComPort, 3);
    EXPECT_EQ(File(), Config({.comPort = "3"}));
}

TEST_F(ConfigureDialog, APortIsTriedThreeTimesBeforeItIsLeftOut) {
    Write(Config({.comPort = "2"}));
    OnlyPorts({2, 4});
    // Port 2 fails twice and opens on the third and last try, so it is listed. Port 4 is present
    // too but fails all three tries and is left out, which fixes the limit from both sides.
    driver.SetScanMisses(2, 2);
    driver.SetScanMisses(4, 3);
    frmConfigure& dialog = Touched();

    EXPECT_EQ(Items(dialog.ComList), (std::vector<std::string>{"COM2"}));
    EXPECT_EQ(dialog.ComList.Text(), "COM2");
    const auto log = driver.LineLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), LineCall{"JustOpenCom", 2}), 3 + 1)
        << "three scan tries, then the port in use";
    // Exactly three, so no fourth try is made, and a port left out of the list is not opened
    // afterwards either.
    EXPECT_EQ(std::count(log.begin(), log.end(), LineCall{"JustOpenCom", 4}), 3);
}

TEST_F(ConfigureDialog, NoPortThatOpensIsToldAndLeavesTheListEmpty) {
    Write(Config({.comPort = "3"}));
    OnlyPorts({});
    frmConfigure& dialog = Touched();

    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].prompt, "There is no COM port available");
    EXPECT_EQ(dialog.ComList.ListCount(), 0);
    EXPECT_NE(dialog.ComList.BackColor(), ui::kGreen);
    // With no port found the load ends after the scan: the closing JustOpenCom, SetMode and line
    // calls of the other cases are absent.
    std::vector<LineCall> expected;
    for (std::int32_t port = 1; port <= 30; ++port) Append(expected, Scan(port, 3));
    EXPECT_EQ(driver.LineLog(), expected) << "90 scan calls and nothing else";
    // The configured port stays in memory here, unlike the case where other ports open but the
    // configured one does not, which sets it to 0.
    EXPECT_EQ(engine.Settings.ComPort, 3);
}

// --- the transmitter line ----------------------------------------------------------------------

struct LineCase {
    std::string what;
    std::string itype;   // ITYPE= in the file
    // Index 0 is DTR and 1 is TxD.
    int chosenAtLoad;    // option index
    // ITYPE= after a click on DTR, then after a click on TxD. The option decides between 0 and 1
    // and the receiver flag adds 8, so 9 becomes 8 and then 9 again, while 1 becomes 0 and then 1.
    std::string afterDtr;
    std::string afterTxd;
};

// GoogleTest finds this overload by the type's namespace and prints the case's name with it;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.what; }

class TransmitterLine : public ConfigureDialog, public ::testing::WithParamInterface<LineCase> {};

TEST_P(TransmitterLine, KeepsTheReceiverFlag) {
    const LineCase& c = GetParam();
    Write(Config({.itype = c.itype}));
    frmConfigure& dialog = Touched();
    EXPECT_TRUE(dialog.IntType(c.chosenAtLoad).Value());
    // One minus the index is the other of the two options, so exactly one of them is chosen.
    EXPECT_FALSE(dialog.IntType(1 - c.chosenAtLoad).Value());

    // In the two DTR cases this option is already chosen, and the file has to keep its value.
    Act([](frmConfigure& d) { d.IntType(0).UserClick(); });
    EXPECT_EQ(File(), Config({.itype = c.afterDtr}));
    EXPECT_EQ(engine.Settings.InterfaceType, std::stoi(c.afterDtr));

    // Taken after the DTR click, so only the calls of the TxD click are compared.
    const std::size_t before = driver.LineLog().size();
    Act([](frmConfigure& d) { EXPECT_TRUE(d.IntType(1).UserClick()); });
    EXPECT_EQ(File(), Config({.itype = c.afterTxd}));
    EXPECT_EQ(engine.Settings.InterfaceType, std::stoi(c.afterTxd));
    // Changing the line sends the mode alone; the port is not opened again.
    EXPECT_EQ(LogFrom(before), (std::vector<LineCall>{{"SetMode", 1}}));
}

// The last argument makes the test names from the case names, which must therefore be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TransmitterLine,
                         ::testing::Values(LineCase{"TxdWithIrMouse", "9", 1, "8", "9"},
                                           LineCase{"TxdAlone", "1", 1, "0", "1"},
                                           LineCase{"DtrWithIrMouse", "8", 0, "8", "9"},
                                           LineCase{"DtrAlone", "0", 0, "0", "1"}),
                         [](const auto& info) { return info.param.what; });

// A value that matches neither option is shown as no choice and is kept in the file as it was, so
// loading does not turn it into one of the known lines.
TEST_F(ConfigureDialog, AnUnknownTransmitterLineChoosesNoOption) {
    Write(Config({.itype = "2"}));
    frmConfigure& dialog = Touched();
    EXPECT_FALSE(dialog.IntType(0).Value());
    EXPECT_FALSE(dialog.IntType(1).Value());
    EXPECT_EQ(File(), Config({.itype = "2"}));
}

// --- the Zonbo box ------------------------------------------------------------------------------

struct ZonboCase {
    std::string what;
    std::string itype;
    std::string itypeWithZonbo;
};

void PrintTo(const ZonboCase& c, std::ostream* out) { *out << c.what; }

class ZonboBox : public ConfigureDialog, public ::testing::WithParamInterface<ZonboCase> {};

TEST_P(ZonboBox, CheckingItMovesTheTransmitterToDtrAndGreysTxd) {
    Write(Config({.itype = GetParam().itype, .zonbo = "0"}));
    frmConfigure& dialog = Touched();
    // Both cases must start on TxD, or the move to DTR below would prove nothing.
    ASSERT_TRUE(dialog.IntType(1).Value());
    const std::size_t before = driver.LineLog().size();

    // The second click tries to go back to TxD while the box is checked. It is refused, so the
    // state checked below is that of the box alone.
    Act([](frmConfigure& d) {
        EXPECT_TRUE(d.ZonboCheckBox.UserClick());
        EXPECT_FALSE(d.IntType(1).UserClick()) << "a greyed option takes no click";
    });
    EXPECT_TRUE(dialog.IntType(0).Value());
    EXPECT_FALSE(dialog.IntType(1).Enabled());
    EXPECT_EQ(engine.Settings.ZonboEnabled, 1);
    EXPECT_EQ(File(), Config({.itype = GetParam().itypeWithZonbo, .zonbo = "1"}));
    // One mode call covers both changes: moving the transmitter to DTR sends none of its own.
    EXPECT_EQ(LogFrom(before), (std::vector<LineCall>{{"SetMode", 2}}));

    // Unchecking enables TxD again but does not choose it. With 9 in the file at first, checking
    // writes 8 and unchecking leaves 8, so the earlier line is not restored.
    Act([](frmConfigure& d) { EXPECT_TRUE(d.ZonboCheckBox.UserClick()); });
    EXPECT_TRUE(dialog.IntType(1).Enabled());
    EXPECT_EQ(engine.Settings.ZonboEnabled, 0);
    EXPECT_EQ(File(), Config({.itype = GetParam().itypeWithZonbo, .zonbo = "0"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ZonboBox,
                         ::testing::Values(ZonboCase{"Txd", "1", "0"},
                                           ZonboCase{"TxdWithIrMouse", "9", "8"}),
                         [](const auto& info) { return info.param.what; });

struct ZonboLoadCase {
    std::string zonbo;
    std::int32_t modeAtLoad;  // the driver mode the port scan leaves
};

void PrintTo(const ZonboLoadCase& c, std::ostream* out) { *out << "ZONBO=" << c.zonbo; }

class ZonboAtLoad : public ConfigureDialog, public ::testing::WithParamInterface<ZonboLoadCase> {};

// ZONBO= may hold the zone the remote manager keeps (1 to 8); any of them means attached.
// Only from 2 up does the scan leave the driver in the Zonbo mode.
TEST_P(ZonboAtLoad, ShowsTheBoxCheckedAndUncheckingTurnsItOff) {
    const std::string zonbo = GetParam().zonbo;
    Write(Config({.zonbo = zonbo}));
    frmConfigure& dialog = Touched();
    EXPECT_EQ(dialog.ZonboCheckBox.Value(), ui::kChecked);
    EXPECT_FALSE(dialog.IntType(1).Enabled());
    // The load keeps the number it read: 8 stays 8 and is not reduced to the 1 that checking the
    // box writes.
    EXPECT_EQ(File(), Config({.zonbo = zonbo}));
    const auto log = driver.LineLog();
    ASSERT_GE(log.size(), 4u);
    // The last four calls are those that follow the scan. For 1 the mode is 1 although the box
    // shows checked; for 2 and 8 it is 2.
    EXPECT_EQ(std::vector<LineCall>(log.end() - 4, log.end()),
              (std::vector<LineCall>{
                  {"JustOpenCom", 3}, {"SetMode", GetParam().modeAtLoad}, {"RTS", -1}, {"TXD", 0}}));

    Act([](frmConfigure& d) { EXPECT_TRUE(d.ZonboCheckBox.UserClick()); });
    EXPECT_TRUE(dialog.IntType(1).Enabled());
    EXPECT_EQ(engine.Settings.ZonboEnabled, 0);
    // Unchecking writes 0 whatever the number was, so a zone of 8 is gone from the file
    // afterwards.
    EXPECT_EQ(File(), Config({.zonbo = "0"}));
}

INSTANTIATE_TEST_SUITE_P(Values, ZonboAtLoad,
                         ::testing::Values(ZonboLoadCase{"1", 1}, ZonboLoadCase{"2", 2},
                                           ZonboLoadCase{"8", 2}),
                         [](const auto& info) { return "Zonbo" + info.param.zonbo; });

// Fractions in the file: ITYPE= and ZONBO= are rounded, so 0.6 means TxD and Zonbo attached.
TEST_F(ConfigureDialog, RoundedSettingsAreShownAsTheyRound) {
    // Both values round up to 1, where cutting off the fraction would give 0, DTR and an unchecked
    // box.
    Write(Config({.itype = "0.6", .zonbo = "0.6"}));
    frmConfigure& dialog = Touched();
    EXPECT_EQ(engine.Settings.InterfaceType, 1);
    EXPECT_EQ(engine.Settings.ZonboEnabled, 1);
    EXPECT_TRUE(dialog.IntType(1).Value());
    EXPECT_EQ(dialog.ZonboCheckBox.Value(), ui::kChecked);
}

// ZONBO= below 0 is no setting the box turns on: checking it writes nothing and changes nothing.
TEST_F(ConfigureDialog, CheckingTheZonboBoxWithANegativeValueDoesNothing) {
    Write(Config({.itype = "1", .zonbo = "-1"}));
    frmConfigure& dialog = Touched();
    // A negative value shows as unchecked, so the click below is a check and not an uncheck.
    ASSERT_EQ(dialog.ZonboCheckBox.Value(), ui::kUnchecked);
    // Read after the load, so that the comparison covers the click alone and not what the load
    // saved.
    const std::string before = File();
    const std::size_t calls = driver.LineLog().size();
    Act([](frmConfigure& d) { EXPECT_TRUE(d.ZonboCheckBox.UserClick()); });
    // The value stays -1 in memory as well, so the engine and the file still agree after the
    // click.
    EXPECT_EQ(engine.Settings.ZonboEnabled, -1);
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(dialog.IntType(1).Value()) << "the transmitter stays on TxD";
    EXPECT_TRUE(dialog.IntType(1).Enabled());
    EXPECT_EQ(driver.LineLog().size(), calls) << "no driver mode change";
}

// --- the Beep box -------------------------------------------------------------------------------

struct BeepCase {
    std::string what;
    std::string beepOn;
    int boxAtLoad;
    // Differs from the value in the file only for the case "2", which the load already rewrites as
    // 1.
    std::string fileAfterLoad;
    std::string fileAfterClick;
};

void PrintTo(const BeepCase& c, std::ostream* out) { *out << c.what; }

class BeepBox : public ConfigureDialog, public ::testing::WithParamInterface<BeepCase> {};

TEST_P(BeepBox, ShowsAndWritesBackTheSetting) {
    const BeepCase& c = GetParam();
    Write(Config({.beepOn = c.beepOn}));
    frmConfigure& dialog = Touched();
    EXPECT_EQ(dialog.BeepCheck.Value(), c.boxAtLoad);
    EXPECT_EQ(File(), Config({.beepOn = c.fileAfterLoad}));

    Act([](frmConfigure& d) { EXPECT_TRUE(d.BeepCheck.UserClick()); });
    EXPECT_EQ(File(), Config({.beepOn = c.fileAfterClick}));
    // The setting in memory is a yes or no, so it is compared with whether the file now says 1.
    EXPECT_EQ(engine.Settings.BeepOn, c.fileAfterClick == "1");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeepBox,
    ::testing::Values(BeepCase{"On", "1", ui::kChecked, "1", "0"},
                      BeepCase{"Off", "0", ui::kUnchecked, "0", "1"},
                      // Any other value keeps beeping on, which the box then writes.
                      BeepCase{"Other", "2", ui::kChecked, "1", "0"}),
    [](const auto& info) { return info.param.what; });

// --- what stops the load --------------------------------------------------------------------------

struct Missing {
    std::string what;
    std::string text;
};

void PrintTo(const Missing& c, std::ostream* out) { *out << c.what; }

class IncompleteGeneral : public ConfigureDialog, public ::testing::WithParamInterface<Missing> {};

TEST_P(IncompleteGeneral, StopsTheLoadWithoutRewritingTheFile) {
    // Text after [END] would go with any save.
    const std::string text = GetParam().text + "notes\r\n";
    // The line after the end marker is part of this text, so finding it unchanged afterwards
    // proves that nothing was saved.
    Write(text);
    frmConfigure& dialog = Touched();

    EXPECT_EQ(File(), text);
    // The scan has not started, so one missing entry is enough to keep the load away from the
    // ports.
    EXPECT_TRUE(driver.LineLog().empty());
    EXPECT_EQ(dialog.ComList.ListCount(), 0);
    // The controls are still as designed. Even the settings that are present in the file are not
    // shown when another one is missing.
    EXPECT_FALSE(dialog.IntType(0).Value());
    EXPECT_FALSE(dialog.IntType(1).Value());
    EXPECT_EQ(dialog.BeepCheck.Value(), ui::kUnchecked);
    EXPECT_EQ(dialog.ZonboCheckBox.Value(), ui::kUnchecked);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_FALSE(dialog.LoadFailure().has_value()) << "the dialog can still be shown";
}

// Removes the first occurrence of the text. If it is not there, erase throws std::out_of_range, so
// a misspelt line cannot pass as a missing one.
std::string Without(const std::string& line) {
    std::string text = Config();
    text.erase(text.find(line), line.size());
    return text;
}

std::string WithoutGeneralHeader() {
    std::string text = Config();
    // Nine is the length of "[General]". The keys stay in the text but under another section name,
    // so this case shows that they count only below their own header.
    text.replace(text.find("[General]"), 9, "[Settings]");
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncompleteGeneral,
    ::testing::Values(Missing{"GeneralHeader", WithoutGeneralHeader()},
                      Missing{"Comport", Config({.comPort = std::nullopt})},
                      Missing{"Itype", Config({.itype = std::nullopt})},
                      Missing{"Beepon", Config({.beepOn = std::nullopt})},
                      Missing{"Zonbo", Config({.zonbo = std::nullopt})},
                      // A save would cut the last section's lines after its header's ']'.
                      Missing{"EndMarker", Without("[END]\r\n")}),
    [](const auto& info) { return info.param.what; });

TEST_F(ConfigureDialog, WithoutTheFileItIsNotShownAndTheNextShowTriesAgain) {
    // There is no tovrel.cfg yet, so the load throws out of ShowDialog before the dialog is shown.
    EXPECT_THROW(form->ShowDialog(), engine::ZentError);
    EXPECT_TRUE(ui.ModalShows().empty());
    // Staying unloaded is what lets the next show run the load again, now that the file exists.
    EXPECT_FALSE(form->Loaded());
    EXPECT_TRUE(driver.LineLog().empty());

    Write(Config({.beepOn = "0"}));
    Show([](frmConfigure& dialog) {
        EXPECT_EQ(dialog.BeepCheck.Value(), ui::kUnchecked);
        EXPECT_TRUE(dialog.IntType(0).Value());
        ASSERT_TRUE(dialog.OKButton.UserClick());
    });
    // One entry, for the second attempt only; the failed one left none.
    EXPECT_EQ(ui.ModalShows(), (std::vector<std::string>{"frmConfigure"}));
}

// --- one instance ----------------------------------------------------------------------------------

TEST_F(ConfigureDialog, IsShownAgainAsItWasLeftWithoutScanningAgain) {
    Write(Config({.comPort = "3"}));
    OnlyPorts({1, 3});
    Show([](frmConfigure& dialog) {
        ASSERT_TRUE(dialog.ComList.UserSelect(0));
        ASSERT_TRUE(dialog.BeepCheck.UserClick());
        ASSERT_TRUE(dialog.OKButton.UserClick());
    });
    // OK hides the dialog and leaves it loaded, so its controls keep what was chosen.
    EXPECT_TRUE(form->Loaded());
    EXPECT_FALSE(form->Visible());
    const std::size_t before = driver.LineLog().size();

    Show([](frmConfigure& dialog) {
        EXPECT_EQ(dialog.ComList.Text(), "COM1");
        EXPECT_EQ(dialog.BeepCheck.Value(), ui::kUnchecked);
        ASSERT_TRUE(dialog.OKButton.UserClick());
    });
    // No driver call at all on the second show: the load did not run again, or its scan would be
    // in the log.
    EXPECT_TRUE(LogFrom(before).empty());
    EXPECT_EQ(File(), Config({.comPort = "1", .beepOn = "0"}));
}

TEST_F(ConfigureDialog, AFileThatCannotBeWrittenIsToldAndTheDialogGoesOn) {
    Write(Config({.comPort = "3"}));
    OnlyPorts({1, 3});
    frmConfigure& dialog = Touched();
    // The folder goes only after the load, which needs the file. From here on each save fails.
    std::filesystem::remove_all(folder.Path());

    Act([](frmConfigure& d) {
        // Each of the two changes tries to save at once, not when OK is clicked, which is why two
        // messages are expected below.
        EXPECT_TRUE(d.ComList.UserSelect(0));
        EXPECT_TRUE(d.BeepCheck.UserClick());
    });
    ASSERT_EQ(ui.MessageBoxes().size(), 2u) << "one message for each change that was not saved";
    EXPECT_EQ(ui.MessageBoxes()[0].icon, ui::MsgBoxIcon::Critical);
    EXPECT_NE(ui.MessageBoxes()[0].prompt.find("tovrel.cfg"), std::string::npos)
        << ui.MessageBoxes()[0].prompt;
    // The failed saves do not keep the dialog open; OK still closes it.
    EXPECT_FALSE(dialog.Visible());
}

}  // namespace
}  // namespace zent::output
