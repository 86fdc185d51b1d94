// The two pipelines on hand-made captures (exact timing, unit 9 samples), and the
// DecoderState they leave.
#include <gtest/gtest.h>

#include <string>

#include "AirBench.h"
#include "DecodeFixtures.h"

namespace zent::engine {
namespace {

using testing::Capture;
using testing::Repeated;
using testing::Runs;

std::string Silence(std::size_t samples) { return std::string(samples, '0'); }
std::string Carrier(std::size_t samples) { return std::string(samples, '1'); }

// Constant marks, one- or two-unit spaces, a leader before and a trailing mark after.
std::string DistanceFrame(const std::string& bits, bool leader = true) {
    // Without the leader the frame starts at its first bit's mark, as a repetition does when the
    // remote sends the leader once.
    std::string s = leader ? Runs({160, 80}) : "";
    for (char b : bits) s += Carrier(10) + Silence(b == '1' ? 20 : 10);
    // The last bit lies in a space, so a mark has to close it; otherwise that space would run into
    // the silence that follows and lose its length.
    return s + Carrier(10);
}

// A short leader, then one-unit spaces before one- or two-unit marks.
std::string WidthFrame(const std::string& bits) {
    std::string s = Carrier(48);
    // The bit lies in the mark, which comes after its space, so the frame ends on a data mark and
    // needs no closing one.
    for (char b : bits) s += Silence(10) + Carrier(b == '1' ? 20 : 10);
    return s;
}

// A mark and a gap before the frame, then each bit as two halves.
std::string BiphaseFrame(const std::string& bits) {
    // A leading "1" starts with a space half, which merges with this gap into 260 samples of
    // silence. That is the half the decoder has to put back.
    std::string s = Carrier(10) + Silence(250);
    // Two equal bits give runs of 10, while a change of bit joins two like halves into a run of
    // 20: "10" is space, mark, mark, space.
    for (char b : bits) s += b == '1' ? Silence(10) + Carrier(10) : Carrier(10) + Silence(10);
    return s;
}

// The samples, then silence, then a mark that lasts to the end of a monitor capture.
std::string EndingInAMark(const std::string& samples) {
    const std::size_t all = testing::kMonitorBytes * 8;
    // The samples plus the 100 of the final mark must fit in the capture, as the subtraction is
    // unsigned and would wrap. The 16-bit distance frame used below takes 650: 240 for the leader,
    // 400 for the bits, 10 for the closing mark.
    return samples + Silence(all - samples.size() - 100) + Carrier(100);
}

// A biphase frame whose third pair is two space halves (a three-unit space).
const std::string kBrokenBiphase = Runs({10, 10, 20, 30, 10, 10, 20, 10, 10, 20, 10, 600});

// Packs the samples and pads them with silence to the monitor's size; longer input is not cut.
MonitorDecode Monitor(ZentMod& engine, const std::string& samples) {
    return engine.DecodeMonitorCapture(Capture(samples, testing::kMonitorBytes));
}

// GoogleTest builds a new fixture for each test, so decoder state does not leak between tests.
// Within one test the cases share the engine, and each starts from the state the one before it
// left.
class Pipelines : public ::testing::Test {
protected:
    testing::AirBench bench;
    // Refers into bench, so it must stay declared after it: members are initialised in order of
    // declaration.
    ZentMod& engine = bench.Engine;
};

TEST_F(Pipelines, MonitorOutcomes) {
    struct Case { const char* name; std::string samples; MonitorOutcome outcome; std::string code; };
    const std::string sixteen = "0011010100001111";
    const Case cases[] = {
        {"pulse distance", DistanceFrame(sixteen) + Silence(600), MonitorOutcome::Decoded, sixteen},
        {"pulse distance needs 13 bits", DistanceFrame("001101010000") + Silence(600),
         MonitorOutcome::WrongBitCount, "001101010000"},
        {"pulse width of 12 bits", WidthFrame("101010010000") + Silence(600),
         MonitorOutcome::Decoded, "101010010000"},
        {"pulse width of 15 bits (SONY-15)", WidthFrame("100010010000100") + Silence(600),
         MonitorOutcome::Decoded, "100010010000100"},
        {"pulse width of 20 bits (SONY-20)", WidthFrame("10001001000010011010") + Silence(600),
         MonitorOutcome::Decoded, "10001001000010011010"},
        {"pulse width of 14 bits is refused", WidthFrame("10001001000010") + Silence(600),
         MonitorOutcome::WrongBitCount, "10001001000010"},
        {"biphase of 14 bits", BiphaseFrame("11000101001100") + Silence(600),
         MonitorOutcome::Decoded, "11000101001100"},
        {"biphase with toggle 1 gives toggle 0", BiphaseFrame("11100101001100") + Silence(600),
         MonitorOutcome::Decoded, "11000101001100"},
        {"biphase with a three-unit space is a violation",
         Carrier(10) + Silence(250) + kBrokenBiphase, MonitorOutcome::WrongBitCount, ""},
        {"a capture that ends inside a mark", EndingInAMark(DistanceFrame(sixteen)),
         MonitorOutcome::EndsInMark, ""},
        {"no separator but the end", Repeated(Runs({10, 10, 10, 20}), 12) + Silence(600),
         MonitorOutcome::NoFrame, ""},
        {"constant marks and spaces", Runs({160, 80}) + Repeated(Runs({10, 10}), 20) + Silence(600),
         MonitorOutcome::UnknownFamily, ""},
        {"alternating samples", Repeated("10", 2040), MonitorOutcome::NoTiming, ""},
        {"silence", Silence(4080), MonitorOutcome::NoSignal, ""},
    };
    for (const Case& c : cases) {
        const MonitorDecode d = Monitor(engine, c.samples);
        EXPECT_EQ(d.Outcome, c.outcome) << c.name << ": " << MonitorOutcomeText(d.Outcome);
        // The code is compared for refused captures too: a wrong bit count still reports the bits
        // that were read, whereas a biphase violation has none and so fails the count with an
        // empty code.
        EXPECT_EQ(d.Code, c.code) << c.name;
    }
}

TEST_F(Pipelines, MonitorRefusesShortCapturesBeforeDecoding) {
    const std::string frame = DistanceFrame("0011010100001111") + Silence(600);
    // A size of 0 means no padding. The 40 bytes are 320 samples: the leader (240), three bits (20
    // + 20 + 30) and the next bit's mark (10). They end in a mark, yet the answer is TooShort, so
    // the length is judged before the ending.
    EXPECT_EQ(engine.DecodeMonitorCapture(Capture(frame, 0).substr(0, 40)).Outcome,
              MonitorOutcome::TooShort);
    EXPECT_EQ(engine.DecodeMonitorCapture(std::string(510, '\0')).Outcome, MonitorOutcome::NoSignal);
    // An empty capture counts as silence, not as too short.
    EXPECT_EQ(engine.DecodeMonitorCapture("").Outcome, MonitorOutcome::NoSignal);
}

TEST_F(Pipelines, AnalysisWritesTheDecoderStateOnlyWhenItSucceeds) {
    // Preset values that the failing analyses must leave alone; 33 also differs from the 9 that
    // the later success writes.
    engine.GenericKind = 1;
    engine.UnitLength = 33;
    // AnalyseTiming takes the samples as text, unlike DecodeMonitorCapture, which takes packed
    // bytes.
    EXPECT_FALSE(engine.AnalyseTiming(Repeated("10", 100)));
    EXPECT_EQ(engine.GenericKind, 1);
    EXPECT_EQ(engine.UnitLength, 33);
    EXPECT_EQ(Monitor(engine, Repeated("10", 2040)).Outcome, MonitorOutcome::NoTiming);
    EXPECT_EQ(engine.GenericKind, 1) << "a failed monitor analysis leaves it too";

    // Equal marks and spaces give a usable unit but no family. That still counts as success, so
    // both fields are overwritten.
    EXPECT_TRUE(engine.AnalyseTiming(Repeated(Runs({10, 10}), 12)));
    EXPECT_EQ(engine.GenericKind, kFamilyUnknown) << "family 99 is written";
    EXPECT_EQ(engine.UnitLength, 9);

    Monitor(engine, WidthFrame("101010010000") + Silence(600));
    EXPECT_EQ(engine.GenericKind, kFamilyPulseWidth);
}

TEST_F(Pipelines, EachEngineKeepsItsOwnDecoderState) {
    testing::AirBench other;
    // Set by hand, so that the checks at the end do not depend on what a new engine starts with.
    other.Engine.GenericKind = 0;
    other.Engine.UnitLength = 0;
    ASSERT_EQ(Monitor(engine, WidthFrame("101010010000") + Silence(600)).Outcome,
              MonitorOutcome::Decoded);
    EXPECT_EQ(engine.GenericKind, kFamilyPulseWidth);
    EXPECT_EQ(other.Engine.GenericKind, 0);
    EXPECT_EQ(other.Engine.UnitLength, 0);
}

// GenericKind is shared by receiving and sending: reading a protocol sets it, and so does a
// decoded capture. A send after a capture therefore uses the captured family unless the protocol
// is read again.
TEST_F(Pipelines, TheFamilyIsTheKindTheNextSendUses) {
    ASSERT_NE(engine.ReadProtocolDefinition("NEC", engine.Protocol), 0);
    ASSERT_EQ(engine.GenericKind, 0);
    ASSERT_EQ(Monitor(engine, BiphaseFrame("11000101001100") + Silence(600)).Outcome,
              MonitorOutcome::Decoded);
    ASSERT_EQ(engine.GenericKind, kFamilyBiphase);
    // BuildPulseString changes the caller's string in place, so the flipped third bit shows up
    // here.
    std::string bits = "0000000011111111";
    engine.BuildPulseString(bits);
    EXPECT_EQ(bits, "0010000011111111") << "the send now treats the third bit as a toggle";
}

TEST_F(Pipelines, RecordingOfTwoEqualSequences) {
    const std::string bits = "0011010100001111";
    // The 300-sample gap is much longer than the leader's space of 80, and splits the recording
    // into two sequences.
    const std::string samples =
        DistanceFrame(bits) + Silence(300) + DistanceFrame(bits, false) + Silence(240);
    const DecodedCommand d = engine.DecodeRecordedCommand(Capture(samples, 0));
    ASSERT_EQ(d.Outcome, RecordingOutcome::Decoded);
    EXPECT_EQ(d.CodingFamily, 0);
    EXPECT_EQ(d.UnitLength, 9);
    EXPECT_EQ(d.Code, bits);
    EXPECT_EQ(d.BitCount, 16);
    EXPECT_EQ(d.Multisequence, "Y");
    EXPECT_EQ(d.SyncType, "1") << "the repetition has no leader";
    EXPECT_EQ(d.Toggle, "N");
    EXPECT_FALSE(d.Address);
    // The code decodes well but matches no stored command, so the outcome is Decoded while Found
    // stays false. Callers need to look at both.
    EXPECT_FALSE(d.Found);
    EXPECT_EQ(d.ProtocolName, "");
    // Stops the test before the indexing below if the runs are missing.
    ASSERT_GE(d.Runs.Marks.size(), 3U);
    EXPECT_EQ(d.Runs.Marks[0], 160);
    EXPECT_EQ(d.Runs.Marks[1], 10);
    EXPECT_EQ(d.Runs.Spaces[0], 80);
    // Each sequence has 16 bit marks and a closing one, and the leader adds one: 2 * 17 + 1 = 35.
    // The spaces are the leader's, 16 per sequence and the gap between them, 34 in all.
    EXPECT_EQ(d.Runs.Marks.size(), 2 * (bits.size() + 1) + 1);
    EXPECT_EQ(d.Runs.Spaces.size(), 2 * (bits.size() + 1)) << "the final space is not listed";
}

TEST_F(Pipelines, RecordingWithALeaderOnEverySequenceSyncsOnAll) {
    const std::string bits = "0011010100001111";
    const std::string samples = DistanceFrame(bits) + Silence(300) + DistanceFrame(bits) + Silence(240);
    const DecodedCommand d = engine.DecodeRecordedCommand(Capture(samples, 0));
    EXPECT_EQ(d.SyncType, "2");
    EXPECT_EQ(d.Multisequence, "Y");
}

// One sequence without a repetition is enough for the lookup, which also supplies the protocol and
// command names.
TEST_F(Pipelines, RecordingFindsTheStoredCommand) {
    const std::string bits = "00000000111111110001000011101111";
    const DecodedCommand d =
        engine.DecodeRecordedCommand(Capture(DistanceFrame(bits) + Silence(240), 0));
    ASSERT_EQ(d.Outcome, RecordingOutcome::Decoded);
    EXPECT_EQ(d.Multisequence, "N");
    EXPECT_TRUE(d.Found);
    EXPECT_EQ(d.ProtocolName, "NEC");
    EXPECT_EQ(d.CommandName, "Power");
}

TEST_F(Pipelines, RecordingStopsShort) {
    // A code too short to be a command still shows what the view had filled in before the
    // length check: "N" as toggle outside family 2, and the sequence split's sync type for
    // family 0.
    struct Case {
        const char* name; std::string samples; RecordingOutcome outcome; std::int16_t bits;
        std::string toggle, sync;
    };
    // The limit of 7 bits holds for a single sequence; two equal ones confirm each other and pass
    // with 3. In the biphase row, 110001 has the halves 01 01 10 10 10 01, and without the first
    // space half its runs are 10, 10, 20, 10, 10, 10, 10, 20, 10.
    const Case cases[] = {
        {"a single sequence of 6 bits", DistanceFrame("001101") + Silence(240),
         RecordingOutcome::TooShort, 6, "N", "1"},
        {"a single sequence of 7 bits is enough", DistanceFrame("0011010") + Silence(240),
         RecordingOutcome::Decoded, 7, "N", "1"},
        {"two equal sequences of 3 bits are enough",
         DistanceFrame("001") + Silence(300) + DistanceFrame("001", false) + Silence(240),
         RecordingOutcome::Decoded, 3, "N", "1"},
        {"a short pulse-width code", WidthFrame("101010") + Silence(240),
         RecordingOutcome::TooShort, 6, "N", ""},
        // 110001 from its first mark, as a recording starts
        {"a short biphase code", Runs({10, 10, 20, 10, 10, 10, 10, 20, 10, 240}),
         RecordingOutcome::TooShort, 6, "", ""},
        {"no separator at all leaves no code",
         Repeated(Runs({10, 10, 10, 20}), 12) + Silence(50), RecordingOutcome::TooShort, 0, "N",
         "1"},
        {"constant marks and spaces", Runs({160, 80}) + Repeated(Runs({10, 10}), 20) + Silence(240),
         RecordingOutcome::UnknownFamily, 0, "", ""},
        {"alternating samples", Repeated("10", 4000), RecordingOutcome::NoTiming, 0, "", ""},
    };
    for (const Case& c : cases) {
        const DecodedCommand d = engine.DecodeRecordedCommand(Capture(c.samples, 0));
        EXPECT_EQ(d.Outcome, c.outcome) << c.name;
        EXPECT_EQ(d.BitCount, c.bits) << c.name;
        EXPECT_FALSE(d.Found) << c.name;
        EXPECT_EQ(d.Toggle, c.toggle) << c.name;
        EXPECT_EQ(d.SyncType, c.sync) << c.name;
    }
}

TEST_F(Pipelines, ABiphaseViolationIsEmptyForTheMonitorAndXForTheRecording) {
    // The monitor sees the frame after a gap; a recording starts at its first mark.
    EXPECT_EQ(Monitor(engine, Carrier(10) + Silence(250) + kBrokenBiphase).Code, "");
    const DecodedCommand d = engine.DecodeRecordedCommand(Capture(kBrokenBiphase, 0));
    EXPECT_EQ(d.CodingFamily, kFamilyBiphase);
    // Valid biphase puts at most two like halves in a row, so the three-unit space cannot be
    // paired. The recording keeps the sequence and marks the bad place with an x, where the
    // monitor drops the whole code.
    EXPECT_NE(d.FirstSequence.find('x'), std::string::npos) << d.FirstSequence;
}

}  // namespace
}  // namespace zent::engine
