// The driver calls of each capture for each receiver kind, and the Zonbo zone question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine_decode/AirBench.h"
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine {
namespace {

using sim::LineCall;

using testing::NecFrame;

// 32 bits in which the second byte is the complement of the first and the fourth of the third. The
// tests put it on the air and expect the same text back from the decoder.
const std::string kNecCode = "00000000111111110001000011101111";

// The simulator stands before the engine because members are built in order and the engine's
// constructor takes it.
class Capture : public ::testing::Test {
protected:
    sim::SimKavrin sim;
    ZentMod engine{".", sim};

    // Changes both sides together: the engine picks its calls by InterfaceType, while the
    // simulator presents the signal by its own receiver kind. Changing one alone would leave them
    // in disagreement.
    void UseIRMouseReceiver() {
        engine.Settings.InterfaceType = 9;
        sim.SetReceiverKind(sim::ReceiverKind::IrMouse);
    }
};

TEST_F(Capture, TheIdleLevelFollowsTheReceiverKind) {
    EXPECT_TRUE(engine.ReceiverIdle());
    UseIRMouseReceiver();
    EXPECT_TRUE(engine.ReceiverIdle());
    ASSERT_TRUE(sim.PutSignal({5000}).Ok);
    EXPECT_FALSE(engine.ReceiverIdle());
}

TEST_F(Capture, TheMonitorSetsTheLinesOfItsReceiverKind) {
    const struct {
        std::int32_t interfaceType;
        std::vector<LineCall> lines;
    } cases[] = {{0, {{"RTS", -1}}}, {1, {{"RTS", -1}}}, {8, {{"TXD", 0}, {"RTS", -1}}},
                 {9, {{"TXD", 0}, {"RTS", -1}}}};
    for (const auto& c : cases) {
        engine.Settings.InterfaceType = c.interfaceType;
        // The engine and simulator are shared by the cases, so the log is emptied to hold the
        // calls of this capture only.
        sim.ClearLineLog();
        const std::string capture = engine.CaptureMonitorSamples();
        EXPECT_EQ(capture.size(), kMonitorCaptureBytes);
        EXPECT_EQ(sim.LineLog(), c.lines) << c.interfaceType;
    }
}

TEST_F(Capture, AMonitorCaptureOfARemoteDecodes) {
    engine.Settings.ProcDelay = 10;
    ASSERT_TRUE(sim.PutSignal(NecFrame(kNecCode)).Ok);
    ASSERT_FALSE(engine.ReceiverIdle());
    const MonitorDecode d = engine.DecodeMonitorCapture(engine.CaptureMonitorSamples());
    EXPECT_EQ(d.Outcome, MonitorOutcome::Decoded);
    EXPECT_EQ(d.Code, kNecCode);
}

TEST_F(Capture, TheIRMouseMonitorSamplesThroughTheInvertedCall) {
    UseIRMouseReceiver();
    engine.Settings.ProcDelay = 10;
    ASSERT_TRUE(sim.PutSignal(NecFrame(kNecCode)).Ok);
    EXPECT_EQ(engine.DecodeMonitorCapture(engine.CaptureMonitorSamples()).Code, kNecCode);
}

TEST_F(Capture, ARecordingSetsTheLinesOfItsReceiverKindAndFillsTheBuffer) {
    const struct {
        std::int16_t kind;
        std::vector<LineCall> lines;
    } cases[] = {{kStandardReceiver, {{"RTS", -1}}},
                 {kIRMouseReceiver, {{"TXD", 0}, {"RTS", -1}, {"DTR", -1}}}};
    for (const auto& c : cases) {
        // Clearing the air and putting the frame there again gives both kinds the same starting
        // signal. The kind reaches the engine only as the argument here; InterfaceType and the
        // simulator's receiver kind keep their defaults, so the differing line calls come from the
        // argument.
        sim.ClearAir();
        ASSERT_TRUE(sim.PutSignal(NecFrame(kNecCode)).Ok);
        sim.ClearLineLog();
        const RecordingCapture r = engine.CaptureRecording(c.kind);
        EXPECT_EQ(sim.LineLog(), c.lines) << c.kind;
        EXPECT_NE(r.Result, 0) << c.kind;
        ASSERT_EQ(r.Buffer.size(), kRecordingBytes);
        const std::optional<std::string> trimmed = TrimRecording(r.Buffer);
        // Trimming may return no value, so the test stops here before the optional is dereferenced
        // below.
        ASSERT_TRUE(trimmed) << c.kind;
        EXPECT_EQ(engine.DecodeRecordedCommand(*trimmed).Code, kNecCode) << c.kind;
    }
}

TEST_F(Capture, ARecordingWithNothingReceivedGivesZeroAndAnEmptyBuffer) {
    const RecordingCapture r = engine.CaptureRecording(kStandardReceiver);
    EXPECT_EQ(r.Result, 0);
    // The buffer keeps its full length, filled with zero bytes, so a caller has to look at Result
    // rather than the size to learn that nothing came.
    EXPECT_EQ(r.Buffer, std::string(kRecordingBytes, '\0'));
}

TEST_F(Capture, RecordIntoKeepsTheCallersBufferAndLines) {
    ASSERT_TRUE(sim.PutSignal(NecFrame(kNecCode)).Ok);
    // 150 bytes with only 100 asked for: the last 50 must still be zero afterwards, which shows
    // that the length argument and not the buffer size limits the write.
    std::string buffer(150, '\0');
    sim.ClearLineLog();
    EXPECT_NE(engine.RecordInto(buffer, 100, kStandardReceiver), 0);
    EXPECT_TRUE(sim.LineLog().empty());
    EXPECT_EQ(buffer.size(), 150u);
    EXPECT_EQ(buffer.substr(100), std::string(50, '\0'));  // only the asked-for length
    EXPECT_NE(buffer.substr(0, 100), std::string(100, '\0'));
}

TEST_F(Capture, QueryZoneAsksUpToFourTimesBetweenTheTwoModes) {
    const struct {
        const char* what;
        std::int32_t silent;
        std::int32_t wrong;
        std::int32_t zone;
        std::int16_t expected;
        std::size_t asked;
    } cases[] = {
        {"answered at once", 0, 0, 3, 3, 1},
        {"after three silent tries", 3, 0, 5, 5, 4},
        {"after wrong answers", 0, 2, 8, 8, 3},
        {"never answered", 4, 0, 2, 9, 4},
        {"no zone received", 0, 0, 0, 9, 4},
    };
    // A fresh simulator for each case keeps its byte and mode logs separate. Three silent tries
    // leave the fourth to be answered, so four 'P' bytes go out; two wrong answers take three.
    // When four tries bring no zone, or the zone received is 0, the result is 9. The mode goes to
    // 2 once before the tries and back to 1 once after them, on failure too.
    for (const auto& c : cases) {
        sim::SimKavrin zonbo;
        ZentMod mod{".", zonbo};
        zonbo.SetZonboSilentFor(c.silent);
        zonbo.SetZonboWrongFor(c.wrong);
        zonbo.SetZonboReceivedZone(c.zone);
        EXPECT_EQ(mod.QueryZone(), c.expected) << c.what;
        EXPECT_EQ(zonbo.ZonboBytesSent(), std::vector<std::uint8_t>(c.asked, 'P')) << c.what;
        EXPECT_EQ(zonbo.LineLog(), (std::vector<LineCall>{{"SetMode", 2}, {"SetMode", 1}}))
            << c.what;
        EXPECT_EQ(zonbo.Mode(), driver::kModeInfrared) << c.what;
    }
}

}  // namespace
}  // namespace zent::engine
