// The Send button: its checks in their order, the values it takes for Recorded and for a
// stored protocol, the Zonbo zone, what goes to IRSend, the waveform of what was sent, and
// the button disabled while it sends.
#include <gtest/gtest.h>

#include <functional>

#include "ManagerBench.h"
#include "WindowBench.h"

namespace zent::manager {
namespace {

using testing::ConfigWith;
using testing::QuietKeys;
using testing::SonyFrame;
using testing::WindowBench;
using Strings = std::vector<std::string>;

// Every IRSend the window makes, whatever the simulated transmitter makes of it.
class SendingSim : public sim::SimKavrin {
public:
    // The arguments of one IRSend as the window passed them. The byte count is kept apart from the
    // bytes so that a test can check that they agree. IRSend fills the members by position, so
    // their order matters.
    struct Call {
        std::string Bytes;
        std::int32_t ByteCount = 0;
        std::int32_t SlotMicros = 0;
        std::int32_t Line = 0;
    };
    std::vector<Call> calls;
    // Runs inside IRSend, which lets a test look at the window in the middle of a send; when left
    // empty it is skipped.
    std::function<void()> duringSend;

    // The call is noted before the hook runs and before the simulator handles it, so it is kept
    // even if the simulator transmits nothing.
    std::int32_t IRSend(const std::string& bytes, std::int32_t byteCount, std::int32_t slotMicros,
                        std::int32_t line) override {
        calls.push_back({bytes, byteCount, slotMicros, line});
        if (duringSend) duringSend();
        return SimKavrin::IRSend(bytes, byteCount, slotMicros, line);
    }
};

// The slots of a call, 8 a byte, high bit first.
std::string SlotsOf(const SendingSim::Call& call) {
    // The zero slots that fill the last byte are part of the text, so its length is a multiple of
    // 8.
    sim::Transmission t;
    t.Bytes = call.Bytes;
    t.ByteCount = call.ByteCount;
    return sim::SlotText(t);
}

// The search goes on one character after each hit, so overlapping hits count too: "00" occurs
// twice in "000".
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The slots of SONY data bits with the SONY patterns.
std::string SonyData(const std::string& bits) {
    // A bit is one space slot followed by one mark slot for 0 or two for 1, so "10" becomes
    // "01101".
    std::string slots;
    for (char bit : bits) slots += bit == '1' ? "011" : "01";
    return slots;
}

// List indices for the bench's configuration, counted from 0 with NEC first. They differ from
// those of the library fixture, where Recorded is entry 4.
constexpr int kSonyEntry = 1;
constexpr int kRc5Entry = 2;
constexpr int kRecordedEntry = 5;  // after QUICKREP and Template

// Keeps the window on a recording driver, so a test can compare each IRSend with the controls and
// messages it came from. The configuration text goes to the bench when it is built, so a test
// needing other settings passes its keys through the constructor.
class ManualSend : public ::testing::Test {
protected:
    explicit ManualSend(const fixture::GeneralKeys& keys = QuietKeys()) : bench(ConfigWith(keys)) {
        // Notes the button's state at each IRSend; by the time the click returns, the button is
        // enabled again.
        driver.duringSend = [this] { enabledDuringSend.push_back(form.SendButton.Enabled()); };
    }
    // Every send goes through here, so the button is checked after refusals and stopped sends as
    // well.
    void Send() {
        form.SendButton.UserClick();
        EXPECT_TRUE(form.SendButton.Enabled()) << "enabled again on every path";
    }
    void Record(const std::vector<std::int32_t>& signal) {
        // The signal starts 30 ms from now, so it must be in place before the click that records
        // it.
        driver.PutSignal(signal, driver.NowMicros() + 30000);
        form.RecButton.UserClick();
        // Half a second passes, so that the next recording sees a separate key press.
        driver.AdvanceMicros(500000);
    }

    // Must stay the first member: the references below are bound to its parts, and members are
    // initialised in the order of declaration.
    WindowBench<SendingSim> bench;
    SendingSim& driver = bench.driver;
    Form1& form = *bench.form;
    engine::ZentMod& engine = bench.engine;
    std::vector<bool> enabledDuringSend;
};

TEST_F(ManualSend, AStoredSonyCommandGoesOutOncePlusFourRepetitionsEachWithItsLeadIn) {
    form.Protocol.UserSelect(kSonyEntry);
    ASSERT_EQ(form.CodeStr.Text(), "G101010010000");
    // Wrong values are put in on purpose, so the checks below show that the send sets all three
    // again.
    form.Rpt.SetCaption("N");
    form.GType.SetCaption("");
    form.GProt.SetCaption("");
    Send();

    EXPECT_EQ(form.Rpt.Caption(), "Y");
    EXPECT_EQ(form.GType.Caption(), "2");
    EXPECT_EQ(form.GProt.Caption(), "SONY");
    ASSERT_EQ(driver.calls.size(), 1u);
    const SendingSim::Call& call = driver.calls[0];
    EXPECT_EQ(call.SlotMicros, 550);
    EXPECT_EQ(call.Line, 0);
    EXPECT_EQ(call.ByteCount, static_cast<std::int32_t>(call.Bytes.size()));
    // The leader is four mark slots, 4 x 550 = 2200 microseconds, the same as in SonyFrame.
    const std::string frame = "1111" + SonyData("101010010000");
    std::string expected = frame;
    // Each repetition is 40 empty slots and the whole frame again. With four 1s among 12 bits the
    // frame has 4 + 28 = 32 slots, so the total is 5 x 32 + 4 x 40 = 320 slots, or 40 bytes.
    for (int i = 0; i < 4; ++i) expected += std::string(40, '0') + frame;
    // Fills up to a whole byte; the outer % 8 keeps a length that already fits, such as 320, from
    // getting 8 more.
    expected.append((8 - expected.size() % 8) % 8, '0');
    EXPECT_EQ(SlotsOf(call), expected);
    EXPECT_EQ(enabledDuringSend, (std::vector<bool>{false}));
    EXPECT_EQ(form.IRCommand.Caption(), "SONY / Power");
    // The leading G is not counted.
    EXPECT_EQ(form.BitNr.Caption(), "12");
    EXPECT_EQ(driver.Lines().Rts, true);
    EXPECT_EQ(driver.Lines().Dtr, false);
    EXPECT_TRUE(driver.Beeps().empty()) << "beeping is off";
}

TEST_F(ManualSend, TheWaveformShowsWhatWasSentAtFiftyFiveMicrosecondsASample) {
    form.Protocol.UserSelect(kSonyEntry);
    // Switched off first, so that the check below shows the send switching it on.
    form.HScroll1.SetEnabled(false);
    Send();
    ASSERT_EQ(driver.calls.size(), 1u);
    const std::string slots = SlotsOf(driver.calls[0]);
    std::string samples;
    // A 550 microsecond slot gives 10 samples of 55. One empty slot is added at the end, so the
    // 320 slots become 3210 samples, which are then filled up to 3216, or 402 bytes.
    for (char slot : slots + '0') samples.append(10, slot);
    samples.append((8 - samples.size() % 8) % 8, '0');
    const engine::RecordingState& recording = engine.Recording;
    EXPECT_EQ(recording.SampleText, samples);
    EXPECT_EQ(recording.Buffer.size() * 8, samples.size());
    EXPECT_EQ(recording.WaveOffset, 15);
    EXPECT_EQ(recording.WaveZoom, 1);
    EXPECT_TRUE(form.HScroll1.Enabled());
    EXPECT_EQ(form.HScroll1.Min(), 15);
    // The maximum lies below the minimum: with 402 bytes the bar runs from 15 down to 16 - 3216 =
    // -3200.
    EXPECT_EQ(form.HScroll1.Max(), 16 - 8 * static_cast<int>(recording.Buffer.size()));
    EXPECT_EQ(form.HScroll1.Value(), 15);
}

TEST_F(ManualSend, TheCompactWindowSendsWithoutDrawing) {
    form.Protocol.UserSelect(kSonyEntry);
    // A marker in place of real samples; any drawing would overwrite it.
    engine.Recording.Buffer = "kept";
    form.MinButton.UserClick();
    Send();
    EXPECT_EQ(driver.calls.size(), 1u);
    EXPECT_EQ(engine.Recording.Buffer, "kept");
}

TEST_F(ManualSend, TwoSendsOfAnRc5CodeCarryOppositeToggleBits) {
    form.Protocol.UserSelect(kRc5Entry);
    ASSERT_EQ(form.CodeStr.Text(), "G11000101001100");
    Send();
    Send();
    ASSERT_EQ(driver.calls.size(), 2u);
    // Encode flips this bench's own toggle on each call, so the two encodings have to be made in
    // the order of the two sends.
    engine::testing::AirBench remote;  // its toggle starts where the window's did
    std::string bits = "11000101001100";
    const sim::Transmission first{driver.calls[0].Bytes, driver.calls[0].ByteCount, 850, 0, 0};
    const sim::Transmission second{driver.calls[1].Bytes, driver.calls[1].ByteCount, 850, 0, 0};
    EXPECT_EQ(sim::MarkSpaceDurations(first), remote.Encode("RC5", bits));
    // Encode writes the toggle back into bits: the third bit has changed from 0 to 1.
    EXPECT_EQ(bits, "11100101001100") << "the first goes out with toggle 1";
    // Starts again from the plain code, as the window does, since its code box never takes the
    // toggle.
    bits = "11000101001100";
    EXPECT_EQ(sim::MarkSpaceDurations(second), remote.Encode("RC5", bits));
    EXPECT_EQ(bits, "11000101001100") << "the second with toggle 0";
    EXPECT_NE(SlotsOf(driver.calls[0]), SlotsOf(driver.calls[1]));
    EXPECT_EQ(form.CodeStr.Text(), "G11000101001100") << "the code box is not changed";
    EXPECT_EQ(form.GType.Caption(), "0");
    EXPECT_EQ(form.GProt.Caption(), "RC5");
}

// --- refusals -----------------------------------------------------------------------------------

TEST_F(ManualSend, ACodeAwaitingItsValidationIsNotSent) {
    // Red marks a code that still awaits its second recording; the colour alone stops the send,
    // even with a stored protocol selected.
    form.CodeStr.SetBackColor(ui::kRed);
    Send();
    EXPECT_EQ(bench.Messages(), (Strings{" The received command is not yet validated!"}));
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_TRUE(driver.LineLog().empty()) << "not even the lines are set";
}

// Either half missing is enough: first there is a code without a bit count, then a bit count with
// a blank code.
TEST_F(ManualSend, RecordedNeedsTheWholeRecording) {
    form.Protocol.UserSelect(kRecordedEntry);
    form.CodeStr.SetText("G101010010000");
    Send();
    form.CodeStr.SetText(" ");
    form.BitNr.SetCaption("12");
    Send();
    EXPECT_EQ(bench.Messages(), (Strings{"Information about received command is not complete!",
                                         "Information about received command is not complete!"}));
    EXPECT_TRUE(driver.calls.empty());
}

TEST_F(ManualSend, RecordedOfAnUnknownKindNeedsAProtocolFirst) {
    form.Protocol.UserSelect(kRecordedEntry);
    form.CodeStr.SetText("G101010010000");
    // Green, a code and a bit count get past the earlier checks, so that the unknown kind is what
    // stops the send.
    form.CodeStr.SetBackColor(ui::kGreen);
    form.BitNr.SetCaption("12");
    engine.GenericKind = engine::kFamilyUnknown;
    Send();
    EXPECT_EQ(bench.Messages(), (Strings{"You must first manually define a new protocol if UNKNOWN."}));
    EXPECT_TRUE(driver.calls.empty());
}

TEST_F(ManualSend, AShortCodeIsIgnoredAndAnythingButBitsIsRefused) {
    form.Protocol.UserSelect(kSonyEntry);
    // Four characters after the G are dropped without a word, while the five of the next code get
    // as far as the check for 1s and 0s.
    form.CodeStr.SetText("G1010");
    Send();
    EXPECT_TRUE(bench.ui.MessageBoxes().empty());
    form.CodeStr.SetText("G10a01");
    Send();
    ASSERT_EQ(bench.ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(bench.ui.MessageBoxes()[0].prompt, "Please use only 1's and 0's for the code");
    EXPECT_EQ(bench.ui.MessageBoxes()[0].title, "Error entering code");
    EXPECT_TRUE(driver.calls.empty());
}

TEST_F(ManualSend, ASlotLengthOfZeroStillCallsTheDriverAndAHugeOneDrawsAShortenedView) {
    form.Protocol.UserSelect(kSonyEntry);
    form.SendPulse.SetText("0");
    Send();
    ASSERT_EQ(driver.calls.size(), 1u);
    EXPECT_EQ(driver.calls[0].SlotMicros, 0);
    // The send still happens; only the drawing has nothing to show.
    EXPECT_TRUE(engine.Recording.Buffer.empty()) << "no sample for a slot of no time";

    // A value halfway between 549 and 550, which truncation would turn into 549.
    form.SendPulse.SetText("549.5");
    Send();
    EXPECT_EQ(driver.calls[1].SlotMicros, 550) << "rounded half to even";
    form.SendPulse.SetText("100000000");
    Send();
    ASSERT_EQ(driver.calls.size(), 3u);
    EXPECT_EQ(driver.calls[2].SlotMicros, 100000000);
    // At 100 seconds a slot, a single slot would already need over 200000 bytes of samples, so the
    // view has to be cut to this limit.
    EXPECT_LE(engine.Recording.Buffer.size(), 32767u);
    EXPECT_EQ(engine.Recording.SampleText.size(), engine.Recording.Buffer.size() * 8);
}

// --- Zonbo and the transmitter line -------------------------------------------------------------

TEST_F(ManualSend, TheSelectedZoneIsSentFirst) {
    form.ZonboCheckbox.UserClick();
    form.Zone.UserSelect(2);
    form.Protocol.UserSelect(kSonyEntry);
    // The interface answers at once, so a single byte is enough to select the zone.
    driver.SetZonboSilentFor(0);
    Send();
    EXPECT_EQ(driver.ZonboBytesSent(), (std::vector<std::uint8_t>{90}));
    // Index 2 is zone 3, shown here once the interface has answered.
    EXPECT_EQ(form.ZoneNr.Caption(), "3");
    EXPECT_EQ(driver.calls.size(), 1u);
}

TEST_F(ManualSend, ASilentZonboInterfaceStopsTheSend) {
    form.ZonboCheckbox.UserClick();
    form.Zone.UserSelect(4);
    form.Protocol.UserSelect(kSonyEntry);
    // All four tries stay unanswered, after which the window gives up without a fifth.
    driver.SetZonboSilentFor(4);
    Send();
    EXPECT_EQ(driver.ZonboBytesSent().size(), 4u);
    // The question mark is the only notice the person gets, since no message box appears.
    EXPECT_EQ(form.ZoneNr.Caption(), "?");
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_TRUE(bench.ui.MessageBoxes().empty());
    // The driver must be back in infrared mode even after the failed zone selection.
    EXPECT_EQ(driver.Mode(), driver::kModeInfrared);
}

// The interface type 9 is the IRMouse receiver's 8 plus 1 for the TxD line; beeping is on for the
// test of the two beeps.
fixture::GeneralKeys IRMouseTxDBeeping() {
    fixture::GeneralKeys keys = QuietKeys();
    keys.itype = "9";
    keys.beepOn = "1";
    return keys;
}

class ManualSendIRMouse : public ManualSend {
protected:
    ManualSendIRMouse() : ManualSend(IRMouseTxDBeeping()) {}
};

TEST_F(ManualSendIRMouse, TheWholeInterfaceTypeGoesToTheDriverBetweenTwoBeeps) {
    form.Protocol.UserSelect(kSonyEntry);
    // Counted first because opening the window or selecting a command may already have beeped;
    // only the beeps after this point are compared.
    const std::size_t beepsBefore = driver.Beeps().size();
    Send();
    ASSERT_EQ(driver.calls.size(), 1u);
    // The receiver's 8 is passed on with the line; the driver is not given just the 1.
    EXPECT_EQ(driver.calls[0].Line, 9);
    const std::vector<sim::Beep> beeps = driver.Beeps();
    EXPECT_EQ(std::vector<sim::Beep>(beeps.begin() + static_cast<std::ptrdiff_t>(beepsBefore), beeps.end()),
              (std::vector<sim::Beep>{{5000, 50}, {2000, 50}}));
    EXPECT_EQ(driver.Transmissions().size(), 1u) << "the transmitter ignores the receiver's 8";
}

// --- Recorded ------------------------------------------------------------------------------------

TEST_F(ManualSend, ARecordedSonyCodeGoesOutWithTheBuiltInPatternsAndRepeatCodes) {
    form.Protocol.UserSelect(kRecordedEntry);
    Record(SonyFrame("000000010000"));
    // After one recording the code is still red, so this send is refused and adds no call.
    Send();
    EXPECT_EQ(bench.Messages(), (Strings{" The received command is not yet validated!"}));
    Record(SonyFrame("000000010000"));
    ASSERT_EQ(form.CodeStr.BackColor(), ui::kGreen);
    // Rpt N and GType 2 are what the expected slots below are built on.
    ASSERT_EQ(form.Rpt.Caption(), "N");
    ASSERT_EQ(form.GType.Caption(), "2");
    const std::string code = form.CodeStr.Text();
    Send();

    ASSERT_EQ(driver.calls.size(), 1u);
    EXPECT_EQ(driver.calls[0].SlotMicros, 550) << "the pulse length the recording showed";
    const std::string slots = SlotsOf(driver.calls[0]);
    // The G is cut off, as only the bits have slots.
    const std::string frame = "1111" + SonyData(code.substr(1));
    EXPECT_TRUE(slots.starts_with(frame)) << slots;
    // No repetition of the frame (Rpt N) but four repeat codes after gaps of 50 (GType 2).
    const std::string repeatCode = std::string(50, '0') + std::string(16, '1') + "00001";
    // Each repeat code is 50 + 16 + 5 = 71 slots long.
    EXPECT_EQ(Occurrences(slots, repeatCode), 4u);
    // Adding 7 and dividing rounds up to whole bytes. A code with a single 1 among 12 bits has a
    // frame of 29 slots, so 29 + 4 x 71 = 313 is rounded up to 320. The exact length also rules
    // out a repeated frame.
    EXPECT_EQ(slots.size(), (frame.size() + 4 * repeatCode.size() + 7) / 8 * 8);
    EXPECT_EQ(form.IRCommand.Caption(), "Recorded / Recorded");
}

}  // namespace
}  // namespace zent::manager
