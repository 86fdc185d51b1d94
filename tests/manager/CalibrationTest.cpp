// Auto-calibration and the ProcDelay entry. A SONY remote's held '1' key is simulated so that
// the unit the analysis measures follows a table of ProcDelay values: at each recording the
// remote sends a frame whose unit is the next one the table gives for the ProcDelay asked for.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "ManagerBench.h"
#include "WindowBench.h"

namespace zent::manager {
namespace {

using testing::ConfigWith;
using testing::QuietKeys;
using testing::WindowBench;
using Strings = std::vector<std::string>;
using Units = std::map<std::int32_t, std::deque<std::int16_t>>;

// A unit the analysis cannot read: one long mark.
constexpr std::int16_t kNoise = 0;
constexpr std::int32_t kSampleMicros = 55;

// A receiver that samples every 55 us whatever the ProcDelay, in front of a remote whose frame
// length follows the ProcDelay of each recording.
class HeldSonyKey : public sim::SimKavrin {
public:
    HeldSonyKey() {
        SetJitterMicros(0);
        SetSamplePeriodModel(kSampleMicros, 0);
    }

    // The units the remote sends, in order, at each ProcDelay; none left: the key is released.
    Units units;
    std::vector<std::int32_t> recordedAt;  // ProcDelay of every recording

    std::int16_t IRRecord(std::string& buffer, std::int32_t procDelay, std::int32_t length) override {
        recordedAt.push_back(procDelay);
        std::deque<std::int16_t>& queue = units[procDelay];
        if (!queue.empty()) {
            PutSignal(Frame(queue.front()), NowMicros() + 1000);
            queue.pop_front();
        }
        const std::int16_t result = SimKavrin::IRRecord(buffer, procDelay, length);
        AdvanceMicros(100000);
        return result;
    }

private:
    // The '1' key: address 1, command 0. Every run lasts whole samples; the analysis takes the
    // lower edge of the three-sample window around the most frequent run, so a unit of u is
    // sent as runs of u + 1 samples.
    static std::vector<std::int32_t> Frame(std::int16_t unit) {
        if (unit == kNoise) return {5000};
        const std::int32_t run = (unit + 1) * kSampleMicros;
        std::vector<std::int32_t> durations = {4 * run};
        for (char bit : std::string("000000010000")) {
            durations.push_back(run);
            durations.push_back(bit == '1' ? 2 * run : run);
        }
        return durations;
    }
};

// The same ProcDelay for a run of values.
void Fill(Units& units, std::int32_t first, std::int32_t last, std::int16_t unit) {
    for (std::int32_t procDelay = first; procDelay <= last; ++procDelay) units[procDelay].push_back(unit);
}

std::vector<std::int32_t> ZeroTo(std::int32_t last) {
    std::vector<std::int32_t> values;
    for (std::int32_t v = 0; v <= last; ++v) values.push_back(v);
    return values;
}

fixture::GeneralKeys SavedProcDelay33() {
    fixture::GeneralKeys keys = QuietKeys();
    keys.procDelay = "33";
    return keys;
}

class Calibration : public ::testing::Test {
protected:
    Calibration() { form->IRCommand.SetCaption("SONY&&Power"); }

    // Chooses AutoCalibrate and keeps the key held (OK).
    void Calibrate(ui::MsgBoxResult answer = ui::MsgBoxResult::Ok) {
        ui.AnswerMsgBox(answer);
        form->CalibrationMenu.UserClick();
    }
    Strings Messages() const { return bench.Messages(); }
    std::vector<std::int32_t> RtsCalls() const {
        std::vector<std::int32_t> calls;
        for (const sim::LineCall& call : driver.LineLog())
            if (call.Name == "RTS") calls.push_back(call.Value);
        return calls;
    }
    std::string SavedProcDelayLine() const {
        const std::string text = bench.folder.ReadConfig();
        const std::size_t at = text.find("PROCDELAY=");
        return text.substr(at, text.find('\r', at) - at);
    }

    WindowBench<HeldSonyKey> bench{ConfigWith(SavedProcDelay33())};
    HeldSonyKey& driver = bench.driver;
    ui::testing::ScriptedUi& ui = bench.ui;
    engine::ZentMod& engine = bench.engine;
    std::unique_ptr<Form1>& form = bench.form;
};

constexpr const char* kKeepPressed =
    "Keep the '1' button on the SONY remote pressed and click OK.\r\nKeep pressed till you will receive a message.";

TEST_F(Calibration, TheMiddleOfTheBandOfTensIsTaken) {
    Fill(driver.units, 0, 0, 12);
    Fill(driver.units, 1, 5, 11);
    Fill(driver.units, 6, 13, 10);
    Fill(driver.units, 14, 14, 9);
    Calibrate();

    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].prompt, kKeepPressed);
    EXPECT_EQ(ui.MessageBoxes()[0].title, "Record a command");
    EXPECT_EQ(ui.MessageBoxes()[0].buttons, ui::MsgBoxButtons::OkCancel);
    EXPECT_EQ(ui.MessageBoxes()[1].prompt, "Calibration succeeded.\r\nPROCDELAY=10");
    EXPECT_EQ(ui.MessageBoxes()[1].buttons, ui::MsgBoxButtons::OkOnly);
    EXPECT_EQ(ui.MessageBoxes()[1].title, "");
    EXPECT_EQ(driver.recordedAt, ZeroTo(14));
    EXPECT_EQ(engine.Settings.ProcDelay, 10);
    EXPECT_EQ(form->ProcDelayparameter.Caption(), "10");
    EXPECT_EQ(SavedProcDelayLine(), "PROCDELAY= 10");
    EXPECT_NE(engine.ConfigText.find("PROCDELAY= 10\r\n"), std::string::npos);
    EXPECT_EQ(form->SendPulse.Text(), "495") << "the unit of the last recording, 9";
    EXPECT_EQ(form->IRCommand.Caption(), "");
    EXPECT_EQ(RtsCalls(), (std::vector<std::int32_t>{driver::kOn, driver::kOff}));
    EXPECT_EQ(engine.Recording.Buffer.size(), 150u) << "the buffer zeroed once, 100 bytes a recording";
    EXPECT_EQ(engine.Recording.SampleText.size(), 1200u);
}

TEST_F(Calibration, EveryRecordingBeepsBeforeAndAfterWhateverBeepOnSays) {
    ASSERT_FALSE(engine.Settings.BeepOn);
    Fill(driver.units, 0, 1, 10);
    Fill(driver.units, 2, 2, 9);
    Calibrate();
    // A 10 at 0 does not start the band: 0 means none found yet.
    EXPECT_EQ(Messages().back(), "Calibration succeeded.\r\nPROCDELAY=1");
    EXPECT_EQ(driver.Beeps(), (std::vector<sim::Beep>{{5000, 50}, {2000, 50}, {5000, 50}, {2000, 50},
                                                      {5000, 50}, {2000, 50}}));
}

struct Table {
    const char* what;
    Units units;
    std::string message;
    std::int16_t workingProcDelay;
    std::vector<std::int32_t> recordedAt;
};

class CalibrationTable : public Calibration, public ::testing::WithParamInterface<Table> {};

TEST_P(CalibrationTable, EndsWithItsMessage) {
    const Table& table = GetParam();
    driver.units = table.units;
    Calibrate();
    EXPECT_EQ(Messages(), (Strings{kKeepPressed, table.message}));
    EXPECT_EQ(engine.Settings.ProcDelay, table.workingProcDelay);
    EXPECT_EQ(driver.recordedAt, table.recordedAt);
    EXPECT_EQ(form->IRCommand.Caption(), "");
    EXPECT_EQ(RtsCalls(), (std::vector<std::int32_t>{driver::kOn, driver::kOff}));
    if (table.message.starts_with("Calibration succeeded.")) return;
    // A failure keeps the saved value in the label, the text and the file.
    EXPECT_EQ(form->ProcDelayparameter.Caption(), "33");
    EXPECT_EQ(SavedProcDelayLine(), "PROCDELAY= 33");
    EXPECT_NE(engine.ConfigText.find("PROCDELAY= 33\r\n"), std::string::npos);
}

Units BandOfOne() {
    Units units;
    Fill(units, 0, 19, 11);
    Fill(units, 20, 20, 10);
    Fill(units, 21, 21, 9);
    return units;
}

Units ElevenStraightToEight() {
    Units units;
    Fill(units, 0, 30, 11);
    Fill(units, 31, 80, 8);
    return units;
}

// A 9 before any 10 and a recording that cannot be analysed try the same value again.
Units RetriesAtTheSameValue() {
    return {{0, {kNoise, 11}}, {1, {9, 10}}, {2, {9}}};
}

INSTANTIATE_TEST_SUITE_P(
    Units, CalibrationTable,
    ::testing::Values(
        Table{"BandOfOne", BandOfOne(), "Calibration succeeded.\r\nPROCDELAY=20", 20, ZeroTo(21)},
        Table{"ElevenStraightToEight", ElevenStraightToEight(), "Calibration procedure failed!", 71, ZeroTo(71)},
        Table{"NineAtZero", {{0, {9}}}, "Your computer is to slow for this application!", 0, {0}},
        Table{"RetriesAtTheSameValue", RetriesAtTheSameValue(), "Calibration succeeded.\r\nPROCDELAY=1", 1,
              {0, 0, 1, 1, 2}}),
    [](const ::testing::TestParamInfo<Table>& info) { return std::string(info.param.what); });

TEST_F(Calibration, CancelRecordsNothing) {
    Calibrate(ui::MsgBoxResult::Cancel);
    EXPECT_EQ(Messages(), (Strings{kKeepPressed}));
    EXPECT_TRUE(driver.recordedAt.empty());
    EXPECT_TRUE(driver.Beeps().empty());
    EXPECT_EQ(form->IRCommand.Caption(), "");
    EXPECT_EQ(RtsCalls(), (std::vector<std::int32_t>{driver::kOff}));
    EXPECT_EQ(engine.Settings.ProcDelay, 33);
}

TEST_F(Calibration, AReleasedKeyAbortsAndLeavesTheLineOn) {
    Fill(driver.units, 0, 0, 12);
    Fill(driver.units, 1, 1, 11);
    form->SendPulse.SetText("550");
    Calibrate();
    EXPECT_EQ(Messages(), (Strings{kKeepPressed, "Autocalibration aborted!\r\nNo IR command received."}));
    EXPECT_EQ(driver.Beeps(), (std::vector<sim::Beep>{{5000, 50}, {2000, 50}, {5000, 50}, {2000, 50},
                                                      {5000, 50}, {600, 1000}}));
    EXPECT_EQ(form->IRCommand.Caption(), "SONY&&Power");
    EXPECT_EQ(RtsCalls(), (std::vector<std::int32_t>{driver::kOn}));
    EXPECT_EQ(engine.Settings.ProcDelay, 2) << "the working value is the last one tried";
    EXPECT_EQ(form->ProcDelayparameter.Caption(), "33");
    EXPECT_EQ(SavedProcDelayLine(), "PROCDELAY= 33");
    EXPECT_EQ(form->SendPulse.Text(), "");
}

// --- the ProcDelay entry ------------------------------------------------------------------------

struct Entry {
    const char* what;
    Strings answers;
    Strings messages;
    std::string saved;  // the PROCDELAY= line afterwards
};

class ProcDelayEntry : public Calibration, public ::testing::WithParamInterface<Entry> {};

TEST_P(ProcDelayEntry, IsAskedUntilAcceptedOrEmpty) {
    const Entry& entry = GetParam();
    for (const std::string& answer : entry.answers) ui.AnswerInputBox(answer);
    form->MenuProcDelay.UserClick();
    ASSERT_EQ(ui.InputBoxes().size(), entry.answers.size());
    EXPECT_EQ(ui.InputBoxes()[0].prompt, "Enter the new ProcDelay value");
    EXPECT_EQ(ui.InputBoxes()[0].title, "Procdelay value");
    EXPECT_EQ(ui.InputBoxes()[0].defaultText, "33");
    EXPECT_EQ(Messages(), entry.messages);
    EXPECT_EQ(SavedProcDelayLine(), "PROCDELAY= " + entry.saved);
    EXPECT_EQ(std::to_string(engine.Settings.ProcDelay), entry.saved);
    EXPECT_EQ(form->ProcDelayparameter.Caption(), entry.saved);
}

const std::string kRange = "The value must be between 0 and 100";

INSTANTIATE_TEST_SUITE_P(
    Answers, ProcDelayEntry,
    ::testing::Values(Entry{"Hundred", {"100"}, {}, "100"},
                      Entry{"OutOfRangeAskedAgain", {"100.5", "-1", "  7"}, {kRange, kRange}, "7"},
                      Entry{"HalfDownToEven", {"2.5"}, {}, "2"},
                      Entry{"HalfUpToEven", {"3.5"}, {}, "4"},
                      Entry{"AFractionRoundsToNearest", {"12.6 samples"}, {}, "13"},
                      Entry{"LettersOnlyAreZero", {"abc"}, {}, "0"},
                      Entry{"EmptyChangesNothing", {""}, {}, "33"},
                      Entry{"RefusedThenCancelled", {"101", ""}, {kRange}, "33"}),
    [](const ::testing::TestParamInfo<Entry>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zent::manager
