// The recording view: a key press captured through the simulated receiver, decoded and shown,
// with the validation of new codes, the recognised command selected, and the beeps.
#include <gtest/gtest.h>

#include "ManagerBench.h"

namespace zent::manager {
namespace {

using testing::Encoded;
using testing::ManagerBench;
using testing::NecFrame;
using testing::QuietKeys;

// Not stored in the test configuration.
const std::string kNewNec = "00000000111111111010000001011111";
// It differs from kNewNec in four bits: the first two of the third byte and the same two of the
// fourth. The fourth byte stays the complement of the third, so both texts are well-formed NEC
// codes and only the comparison between presses tells them apart.
const std::string kOtherNec = "00000000111111110110000010011111";

// Starts from the quiet keys and changes only the beep switch, so a beeping test and a quiet one
// run on otherwise equal settings.
fixture::GeneralKeys Beeping() {
    fixture::GeneralKeys keys = QuietKeys();
    keys.beepOn = "1";
    return keys;
}

// Opens the window once per test and drives it through the bench. The tests check three places
// after a press: the form's fields, the engine's validation state and the simulator's logs.
class Recording : public ::testing::Test {
protected:
    // The log is cleared after the window has opened, so the line calls made while opening do not
    // appear in the tests that compare the whole log.
    explicit Recording(const fixture::GeneralKeys& keys = QuietKeys()) : bench(keys), form(bench.Open()) {
        bench.sim.ClearLineLog();
    }
    // The beeps of the next press only.
    std::vector<sim::Beep> BeepsOf(const std::vector<std::int32_t>& signal) {
        // The simulator's list keeps growing from press to press, so the count taken before the
        // press marks where the new beeps start.
        const std::size_t before = bench.sim.Beeps().size();
        bench.Record(signal);
        // One local copy supplies both iterators; begin and end taken from two separate calls
        // could belong to different vectors.
        const std::vector<sim::Beep> all = bench.sim.Beeps();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
    // Returns a reference to the engine's live state, so a check after a second press sees the new
    // values without fetching them again.
    const engine::CodeValidation& Validation() const { return bench.engine.ValidationState; }

    // Must stay declared before form: members are initialised in declaration order, and form is
    // bound to what bench.Open() returns.
    ManagerBench bench;
    Form1& form;
};

// TEST_F builds its fixture without arguments, so other settings need a derived class that hands
// its keys to the base constructor.
class BeepingRecording : public Recording {
protected:
    BeepingRecording() : Recording(Beeping()) {}
};

// A capture with a single frame cannot confirm itself. The first press stores the code as pending
// with count 1 and turns the field red; the second equal press finds it there and turns the field
// green. The pending code is kept without the "G" that the text field shows in front.
TEST_F(BeepingRecording, AOneFramePerPressRemoteNeedsTwoEqualPresses) {
    // The 5000 Hz, 50 ms beep opens the capture and the second one gives the result: 2000 Hz for
    // 300 ms while the code still waits for its pair, 5000 Hz for 50 ms once it is validated.
    EXPECT_EQ(BeepsOf(NecFrame(kNewNec)), (std::vector<sim::Beep>{{5000, 50}, {2000, 300}}));
    EXPECT_EQ(form.CodeStr.Text(), "G" + kNewNec);
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kRed);
    EXPECT_EQ(form.Rpt.Caption(), "N");
    EXPECT_EQ(form.IRCommand.Caption(), "?");
    EXPECT_FALSE(Validation().Validated);
    EXPECT_EQ(Validation().PendingCount, 1);
    EXPECT_EQ(Validation().PendingCode, kNewNec);

    EXPECT_EQ(BeepsOf(NecFrame(kNewNec)), (std::vector<sim::Beep>{{5000, 50}, {5000, 50}}));
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kGreen);
    EXPECT_TRUE(Validation().Validated);
    EXPECT_EQ(Validation().PendingCount, 1) << "a third press alike validates again";

    bench.Record(NecFrame(kNewNec));
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kGreen);
    EXPECT_TRUE(Validation().Validated);
}

// Traces the presses new, other, other, other. The second one mismatches and drops the count to 0,
// so the code it brought is not kept as the first half of a pair. The third press stores it with
// count 1 and the fourth validates it.
TEST_F(Recording, ADifferentSecondCodeTurnsRedAndRestartsThePair) {
    bench.Record(NecFrame(kNewNec));
    bench.Record(NecFrame(kOtherNec));
    EXPECT_EQ(form.CodeStr.Text(), "G" + kOtherNec);
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kRed);
    EXPECT_FALSE(Validation().Validated);
    EXPECT_EQ(Validation().PendingCount, 0);

    // The next press starts a new pair, with the code it brings.
    bench.Record(NecFrame(kOtherNec));
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kRed);
    EXPECT_EQ(Validation().PendingCount, 1);
    EXPECT_EQ(Validation().PendingCode, kOtherNec);
    bench.Record(NecFrame(kOtherNec));
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kGreen);
    EXPECT_TRUE(Validation().Validated);
}

// The capture itself holds the two equal frames, hence "Y" for the repeat. Validation then needs
// no pending code, which is why the count stays 0 here, while it is 1 after two separate
// single-frame presses.
TEST_F(BeepingRecording, AFrameSentTwiceInOneCaptureIsValidatedByOnePress) {
    EXPECT_EQ(BeepsOf(Encoded("NEC", kNewNec)), (std::vector<sim::Beep>{{5000, 50}, {5000, 50}}));
    EXPECT_EQ(form.Rpt.Caption(), "Y");
    EXPECT_EQ(form.CodeStr.Text(), "G" + kNewNec);
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kGreen);
    EXPECT_EQ(form.IRCommand.Caption(), "?");
    EXPECT_TRUE(Validation().Validated);
    EXPECT_EQ(Validation().PendingCount, 0);
    EXPECT_EQ(form.GProt.Caption(), "NEC");
    EXPECT_EQ(form.GProt.BackColor(), ui::kGreen);
    EXPECT_EQ(form.Frame1.Caption(), "NEC params");
    EXPECT_EQ(form.BitNr.Caption(), "32");
    EXPECT_EQ(form.ToggleVal.Caption(), "N");
    EXPECT_FALSE(form.ToggleVal.Visible());
    EXPECT_EQ(form.AddrVal.Caption(), "");
    EXPECT_EQ(form.CmdVal.Caption(), "");
    EXPECT_TRUE(form.RecButton.Enabled());
}

TEST_F(BeepingRecording, AStoredCommandIsRecognisedOnTheFirstPressAndSelected) {
    ASSERT_EQ(form.Protocol.Text(), "NEC");
    // A half-finished pair for some other code is planted first. A stored command must leave it in
    // place, and the pending checks at the end would prove little against an empty state.
    bench.engine.ValidationState = {false, 1, "0110"};
    EXPECT_EQ(BeepsOf(Encoded("SONY", "101010010000")),
              (std::vector<sim::Beep>{{5000, 50}, {2000, 50}, {5000, 50}}));
    // In a caption a single ampersand marks the access key, so a literal one has to be doubled.
    EXPECT_EQ(form.IRCommand.Caption(), "SONY&&Power") << "shown as SONY&Power";
    EXPECT_EQ(form.Protocol.Text(), "SONY");
    EXPECT_EQ(form.SendCmd.Text(), "Power");
    EXPECT_EQ(form.CodeStr.Text(), "G101010010000");
    // Neither red nor green: those colours report the validation of new codes, which a recognised
    // command does not go through.
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kButtonFace);
    EXPECT_EQ(form.SendPulse.Text(), " 550") << "the protocol's SENDPLS once it is selected";
    EXPECT_EQ(form.GProt.Caption(), "SONY");
    EXPECT_EQ(form.Frame1.Caption(), "SONY params");
    EXPECT_EQ(form.Rpt.Caption(), "Y");
    EXPECT_EQ(form.GType.Caption(), "2");
    // The twelve SONY bits are read with the lowest bit first. The first seven, 1010100, give 1 +
    // 4 + 16 = 21 for the command, and the last five, 10000, give 1 for the address.
    EXPECT_EQ(form.AddrVal.Caption(), "1");
    EXPECT_EQ(form.CmdVal.Caption(), "21");
    EXPECT_EQ(form.BitNr.Caption(), "12");
    EXPECT_EQ(Validation().PendingCount, 1) << "two equal sequences of a known code change nothing";
    EXPECT_EQ(Validation().PendingCode, "0110");
    EXPECT_EQ(bench.engine.Settings.ProtocolIndex, 1);
}

// The third of the fourteen bits is the toggle. It was sent as 1, yet the code field shows it as
// 0, so a press is matched to the stored Standby command whatever its toggle. The five bits after
// it, 00101, are the address 5.
TEST_F(Recording, AnRc5CommandShowsItsToggleAndStoresTheClearedCode) {
    bench.Record(Encoded("RC5", "11000101001100"));
    EXPECT_EQ(form.GProt.Caption(), "RC5");
    EXPECT_EQ(form.Frame1.Caption(), "RC5 params");
    EXPECT_TRUE(form.ToggleVal.Visible());
    EXPECT_EQ(form.ToggleVal.Caption(), "1") << "the first send carries toggle 1";
    EXPECT_EQ(form.CodeStr.Text(), "G11000101001100");
    EXPECT_EQ(form.AddrVal.Caption(), "5");
    EXPECT_EQ(form.CmdVal.Caption(), "76");
    EXPECT_EQ(form.GType.Caption(), "0");
    EXPECT_EQ(form.IRCommand.Caption(), "RC5&&Standby");
    EXPECT_EQ(form.Protocol.Text(), "RC5");
    EXPECT_EQ(form.SendCmd.Text(), "Standby");
}

TEST_F(Recording, FamilyNinetyNineShowsUnkOnRedAndTheWaveform) {
    std::vector<std::int32_t> even;
    // Sixty equal pairs make 66 ms of signal in which no mark or space differs from another, so
    // there is no leader and no long or short bit to decode.
    for (int i = 0; i < 60; ++i) even.insert(even.end(), {550, 550});
    const engine::CodeValidation before{true, 1, "0101"};
    // All three fields are set to non-default values, so a capture that reset or replaced the
    // validation state would show up in the checks below.
    bench.engine.ValidationState = before;
    bench.Record(even);
    EXPECT_EQ(form.GProt.Caption(), "UNK");
    EXPECT_EQ(form.GProt.BackColor(), ui::kRed);
    EXPECT_EQ(form.Frame1.Caption(), "");
    EXPECT_EQ(form.CodeStr.Text(), "");
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kButtonFace);
    EXPECT_EQ(form.plen1.Caption(), "");
    EXPECT_EQ(form.Rpt.Caption(), "");
    EXPECT_EQ(form.IRCommand.Caption(), "");
    EXPECT_FALSE(form.SendPulse.Text().empty());
    EXPECT_FALSE(form.Surface().Points().empty()) << "the waveform is drawn";
    EXPECT_FALSE(form.Surface().Lines().empty());
    EXPECT_EQ(Validation().PendingCode, before.PendingCode);
    EXPECT_TRUE(Validation().Validated);
    EXPECT_TRUE(form.RecButton.Enabled());
}

TEST_F(Recording, ACodeOfSixBitsIsTooShort) {
    bench.engine.ValidationState = {false, 1, "0101"};
    // Pulse distance with doubled spaces: the family does not hang on a tripled run.
    bench.Record({9000, 4500, 560, 560, 560, 560, 560, 1120, 560, 1120, 560, 560, 560, 1120, 560});
    // The bit count is filled in although the code is refused; the protocol name and the code text
    // stay empty, and the pending pair is not touched.
    EXPECT_EQ(form.BitNr.Caption(), "6");
    EXPECT_EQ(form.GProt.Caption(), "");
    EXPECT_EQ(form.GProt.BackColor(), ui::kRed);
    EXPECT_EQ(form.CodeStr.Text(), "");
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kButtonFace);
    EXPECT_EQ(form.Rpt.Caption(), "N");
    EXPECT_EQ(form.Frame1.Caption(), "NEC params") << "set before the length check";
    EXPECT_EQ(Validation().PendingCount, 1);
    EXPECT_EQ(Validation().PendingCode, "0101");
}

TEST_F(BeepingRecording, NothingReceivedGivesTheLongLowBeep) {
    // Painted red by hand, so the check for the neutral colour proves that the failed capture
    // resets it.
    form.CodeStr.SetBackColor(ui::kRed);
    const std::size_t before = bench.sim.Beeps().size();
    // BeepsOf is no use here because it always supplies a signal; the button is clicked directly
    // and the beeps are counted by hand.
    form.RecButton.UserClick();  // nobody presses a key
    const std::vector<sim::Beep> all = bench.sim.Beeps();
    const std::vector<sim::Beep> beeps(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    // The opening beep sounds even though no key follows; the 600 Hz beep of a full second comes
    // after it, when the wait has ended.
    EXPECT_EQ(beeps, (std::vector<sim::Beep>{{5000, 50}, {600, 1000}}));
    EXPECT_EQ(form.CodeStr.BackColor(), ui::kButtonFace);
    EXPECT_TRUE(form.RecButton.Enabled());
    EXPECT_TRUE(form.Surface().Points().empty());
}

// Most machines cannot sound the beeps: the window itself says that it waits and that nothing
// came, and the host is told around the blocking capture so it can show it and drop the
// clicks made meanwhile.
TEST_F(Recording, TheWindowSaysItWaitsAndThatNothingWasReceived) {
    // A wait of one millisecond is enough to reach the time-out. The default is put back before
    // the next press so that the key has the usual time to arrive.
    bench.sim.SetRecordTimeoutMicros(1000);
    form.RecButton.UserClick();  // nobody presses a key
    EXPECT_EQ(form.IRCommand.Caption(), "Nothing received");
    EXPECT_EQ(bench.ui.BlockingWaits(), (std::vector<std::string>{"begin", "end"}));
    // A key that comes clears the note.
    bench.sim.SetRecordTimeoutMicros(sim::kDefaultRecordTimeoutMicros);
    bench.Record(NecFrame(kNewNec));
    EXPECT_NE(form.IRCommand.Caption(), "Nothing received");
    // Two captures with one "begin" and one "end" each; the one that received a key is announced
    // just like the one that did not.
    EXPECT_EQ(bench.ui.BlockingWaits().size(), 4u);
}

// With its port not open a capture could only wait for its time-out: Record says why instead.
TEST(RecordingWithoutAPort, IsRefusedWithItsReason) {
    // The bench is built here without the Recording fixture, which would open the window in its
    // constructor, before the ports could be taken away.
    ManagerBench bench(QuietKeys());
    for (std::int32_t port = 1; port <= 30; ++port) bench.sim.SetPortPresent(port, false);
    bench.ui.AnswerMsgBox(ui::MsgBoxResult::Ok);  // "There is no COM port available"
    Form1& form = bench.Open();
    // Counted after opening, so the box about the missing port is left out and exactly one more is
    // expected from the click.
    const std::size_t boxesBefore = bench.ui.MessageBoxes().size();
    const std::int64_t before = bench.sim.NowMicros();
    bench.ui.AnswerMsgBox(ui::MsgBoxResult::Ok);
    form.RecButton.UserClick();
    ASSERT_EQ(bench.ui.MessageBoxes().size(), boxesBefore + 1);
    const std::string expected = "COM " + std::to_string(bench.engine.Settings.ComPort) + " is not open";
    EXPECT_NE(bench.ui.MessageBoxes().back().prompt.find(expected), std::string::npos)
        << bench.ui.MessageBoxes().back().prompt;
    // Both queued answers were used, one by the box at opening and one by the refusal.
    EXPECT_EQ(bench.ui.UnusedScript(), 0u);
    EXPECT_EQ(bench.sim.NowMicros(), before) << "no capture waited";
    EXPECT_TRUE(bench.ui.BlockingWaits().empty());
    EXPECT_TRUE(form.RecButton.Enabled());
}

TEST_F(Recording, AShortBurstEndsQuietly) {
    bench.Record({5000, 1000, 560});  // 119 samples: 15 bytes, 45 with the silence after them
    // The 30 bytes beyond the burst's 15 are the run of silence that ends a capture early.
    EXPECT_EQ(bench.engine.Recording.Buffer.size(), 45U);
    EXPECT_EQ(form.SendPulse.Text(), " 550") << "left as it was";
    EXPECT_TRUE(form.Surface().Points().empty());
    EXPECT_EQ(form.HScroll1.Max(), 0);
}

// The gaps of 17 bytes stay below the 30 silent bytes that would end the capture, and the key is
// held for 600 ms, so the buffer fills to its limit of 1000 bytes. The bar's right end is then 16
// - 8000 = -7984.
TEST_F(Recording, ACaptureEndingInItsLastThirtyBytesIsAnalysedWhole) {
    // A held SONY key, a frame every 25 ms (gaps of 17 bytes) for longer than the 440 ms the
    // recording lasts.
    ASSERT_TRUE(bench.sim.PutHeldKeyFor(testing::SonyFrame("101010010000"), 25000, 600000,
                                        bench.sim.NowMicros() + 30000).Ok);
    form.RecButton.UserClick();
    EXPECT_EQ(bench.engine.Recording.Buffer.size(), engine::kRecordingBytes);
    EXPECT_EQ(form.HScroll1.Max(), 16 - 8 * 1000);
    EXPECT_EQ(form.GProt.Caption(), "SONY");
    EXPECT_EQ(form.IRCommand.Caption(), "SONY&&Power");
}

TEST_F(Recording, TheScrollBarRunsFromTheFirstToTheLastSample) {
    bench.Record(Encoded("SONY", "101010010000"));
    const int length = static_cast<int>(bench.engine.Recording.Buffer.size());
    EXPECT_EQ(form.HScroll1.Min(), 15);
    // At zoom 1 sample k, counted from 0, lies at x = offset + 8 + k. The last one is k = 8 *
    // length - 1, so this offset puts it at 23, where the first sample lies with offset 15. Max is
    // therefore below Min, and the offset falls as the view moves right.
    EXPECT_EQ(form.HScroll1.Max(), 16 - 8 * length);
    EXPECT_EQ(form.HScroll1.Value(), 15);
    EXPECT_EQ(bench.engine.Recording.WaveOffset, 15);
    // The capture starts with its first mark: at 23 pixels from the left, high, with its edge.
    const std::vector<ui::DrawnPoint>& points = form.Surface().Points();
    ASSERT_FALSE(points.empty());
    const int yLow = form.ClientHeightPixels() - 44;
    EXPECT_EQ(points.front(), (ui::DrawnPoint{23, yLow - 40, ui::kGreen}));
    // The line is taken as low before the first sample, so a capture that starts high gets an edge
    // at its very first point.
    EXPECT_EQ(form.Surface().Lines().front(), (ui::DrawnLine{23, yLow, 23, yLow - 40, ui::kGreen}));
    EXPECT_EQ(bench.engine.Recording.SampleText, engine::ExpandSamples(bench.engine.Recording.Buffer));

    // At the right end of the bar the last sample lies 23 pixels from the left.
    form.HScroll1.UserScroll(form.HScroll1.Max());
    EXPECT_EQ(bench.engine.Recording.WaveOffset, 16 - 8 * length);
    ASSERT_FALSE(form.Surface().Points().empty());
    EXPECT_EQ(form.Surface().Points().back().x, 23);
}

TEST_F(Recording, AnIRMouseCapturePulsesTheSelectedLinePattern) {
    form.IRMouseMenu.UserClick();
    form.TestListBox.UserSelect(5);
    // Drops whatever the menu and the list choice did to the lines, since the log is compared as a
    // whole, order included.
    bench.sim.ClearLineLog();
    bench.Record(Encoded("SONY", "101010010000"));
    const std::vector<sim::LineCall> expected = {
        {"DTR", 0},  {"RTS", -1},                           // before the capture
        {"TXD", -1}, {"RTS", 0},  {"DTR", -1},              // pattern 5: TXD on, RTS off, DTR on
        {"TXD", 0},  {"RTS", -1}, {"DTR", -1},              // the IRMouse receiver's power
    };
    EXPECT_EQ(bench.sim.LineLog(), expected);
}

TEST_F(Recording, AStandardCaptureSetsOnlyDtrAndRts) {
    bench.Record(Encoded("SONY", "101010010000"));
    // The first two calls are the same as in the IRMouse case. TXD must not appear, and RTS is
    // expected to be switched on a second time.
    const std::vector<sim::LineCall> expected = {{"DTR", 0}, {"RTS", -1}, {"RTS", -1}};
    EXPECT_EQ(bench.sim.LineLog(), expected);
}

TEST_F(Recording, ZoneNrIsLeftAloneWithTheZonboBoxOff) {
    // A value no capture has written: finding it again afterwards shows that the label was neither
    // updated nor cleared.
    form.ZoneNr.SetCaption("7");
    bench.Record(Encoded("SONY", "101010010000"));
    EXPECT_EQ(form.ZoneNr.Caption(), "7");
    for (const sim::LineCall& call : bench.sim.LineLog()) EXPECT_NE(call.Name, "SetMode");
    EXPECT_TRUE(bench.sim.ZonboBytesSent().empty());
}

TEST_F(Recording, ZoneNrShowsTheZoneTheInterfaceReports) {
    form.ZonboCheckbox.UserClick();
    bench.sim.SetZonboReceivedZone(4);
    bench.Record(Encoded("SONY", "101010010000"));
    EXPECT_EQ(form.ZoneNr.Caption(), "4");
    bench.sim.SetZonboReceivedZone(0);
    bench.Record(Encoded("SONY", "101010010000"));
    // Zone 0 shows as a question mark, and the "4" of the press before does not linger.
    EXPECT_EQ(form.ZoneNr.Caption(), "?");
}

TEST_F(Recording, TheRunLengthsAreListed) {
    bench.Record(NecFrame(kNewNec));
    const std::string& ones = form.plen1.Caption();
    const std::string& zeros = form.plen0.Caption();
    ASSERT_FALSE(ones.empty());
    // Each run is written with a dash in front, so the counts below count runs whatever their
    // lengths are.
    EXPECT_EQ(ones.front(), '-');
    // 33 marks (leader, 32 bits) and the final one; 33 spaces, the last silence not listed.
    EXPECT_EQ(std::count(ones.begin(), ones.end(), '-'), 34);
    EXPECT_EQ(std::count(zeros.begin(), zeros.end(), '-'), 33);
}

TEST_F(Recording, ChoosingRecordedEmptiesTheFields) {
    // Fills the fields first; on a fresh window many of them could be empty without the choice
    // doing anything.
    bench.Record(Encoded("SONY", "101010010000"));
    form.Protocol.UserSelect(form.Protocol.ListCount() - 1);
    EXPECT_EQ(form.SendCmd.Text(), "Recorded");
    EXPECT_EQ(form.Protocol.BackColor(), ui::kGreen);
    EXPECT_EQ(form.SendCmd.BackColor(), ui::kGreen);
    for (const ui::Label* label : {&form.IRCommand, &form.BitNr, &form.GType, &form.Rpt, &form.GProt,
                                   &form.plen1, &form.plen0, &form.AddrVal, &form.CmdVal, &form.ToggleVal})
        EXPECT_EQ(label->Caption(), "") << label->Name();
    EXPECT_EQ(form.CodeStr.Text(), "");
    EXPECT_EQ(form.SendPulse.Text(), "");
}

}  // namespace
}  // namespace zent::manager
