// The LIRC back end on a stand-in device: mode2 words in, pulse durations out.
#include <gtest/gtest.h>

#include "LircBench.h"
#include "zent/driver/SlotPattern.h"
#include "zent/engine/DecodeSteps.h"

namespace zent::linux_driver {
namespace {

using testing::LircBench;
using testing::RecordedSignal;

// At this ProcDelay one sample lasts 55 us, the figure the sample counts below are divided by.
constexpr std::int32_t kProcDelay = 10;
constexpr std::int32_t kGapMicros = 60'000;

// Both TEST_P bodies run for each entry of RecordedSignals(): six stored commands and one recorded
// key.
class LircRecording : public ::testing::TestWithParam<RecordedSignal> {};

TEST_P(LircRecording, AHeldKeyGivesTheSimulatedReceiversBytesAndTheStoredCode) {
    const RecordedSignal& signal = GetParam();
    LircBench bench;
    // Held puts the gap in as one more space between copies, so marks and spaces stay in step only
    // if the signal ends on a mark, that is, has an odd number of durations.
    const std::vector<std::int32_t> held = testing::Held(signal.Durations, 10, kGapMicros);
    testing::Mode2Reporter reporter(bench, held, /*waitForCapture=*/true);
    std::string buffer(1000, '\0');
    ASSERT_NE(bench.Kavrin->IRRecord(buffer, kProcDelay, 1000), 0) << bench.Kavrin->LastError();
    // The jitter is already in signal.Durations and SimulatorRecording adds none, so both sides
    // sample the same edges and can be compared byte for byte.
    EXPECT_EQ(buffer, testing::SimulatorRecording(held));
    const std::optional<engine::DecodedCommand> d = testing::DecodeRecording(buffer);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Code, signal.Code);
    EXPECT_TRUE(d->Found);
}

TEST_P(LircRecording, TheMonitorDecodesAHeldKey) {
    const RecordedSignal& signal = GetParam();
    LircBench bench;
    testing::Mode2Reporter reporter(bench, testing::Held(signal.Durations, 3, kGapMicros),
                                    /*waitForCapture=*/false);
    // As the receive monitor does: capture once the line is active.
    const engine::MonitorDecode d = testing::MonitorTicks([&bench, &signal] {
        // DCD answers 1 while the line is idle. The count bounds the wait: after 10'000 sleeps the
        // capture is taken anyway, so a silent line shows as a wrong outcome and not as a hang.
        for (int i = 0; i < 10'000 && bench.Kavrin->DCD() == 1; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::string capture(510, '\0');
        // EXPECT and not ASSERT, because a fatal assertion returns without a value, which a lambda
        // returning a string does not allow.
        EXPECT_EQ(bench.Kavrin->IRMonitorN(capture, signal.MonitorProcDelay), 1) << bench.Kavrin->LastError();
        return capture;
    });
    EXPECT_EQ(d.Outcome, engine::MonitorOutcome::Decoded) << engine::MonitorOutcomeText(d.Outcome);
    EXPECT_EQ(d.Code, signal.Code);
}

INSTANTIATE_TEST_SUITE_P(DecodingTests, LircRecording, ::testing::ValuesIn(testing::RecordedSignals()),
                         [](const auto& info) { return info.param.Name; });

TEST(Lirc, OpeningSetsTheModesAndTheCarrierWhereTheDeviceAllows) {
    LircBench full;
    // Comparing whole lists checks the count too: a mode set twice would fail.
    EXPECT_EQ(full.Calls->ReceiveModes, std::vector<std::uint32_t>{LIRC_MODE_MODE2});
    EXPECT_EQ(full.Calls->SendModes, std::vector<std::uint32_t>{LIRC_MODE_PULSE});
    EXPECT_EQ(full.Calls->Carriers, std::vector<std::uint32_t>{38'000});
    // This device lacks the feature bit for setting the send carrier, so no carrier may be
    // requested although it can send.
    LircBench fixedCarrier(LIRC_CAN_REC_MODE2 | LIRC_CAN_SEND_PULSE);
    EXPECT_TRUE(fixedCarrier.Calls->Carriers.empty());
    LircBench receiverOnly(LIRC_CAN_REC_MODE2);
    EXPECT_TRUE(receiverOnly.Calls->SendModes.empty());
}

TEST(Lirc, DcdReadsActiveOnceSignalIsReportedAndTheMonitorTakesItsPulseWithTheQuietBefore) {
    LircBench bench;
    EXPECT_EQ(bench.Kavrin->DCD(), 1);
    bench.Write({LIRC_SPACE(LIRC_VALUE_MASK), LIRC_PULSE(9000)});
    for (int i = 0; i < 1000 && bench.Kavrin->DCD() == 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(bench.Kavrin->DCD(), 0);
    // The 9 ms pulse the line check read (164 samples), after 8 ms of quiet (145 samples).
    std::string capture(510, '\0');
    ASSERT_EQ(bench.Kavrin->IRMonitor(capture, kProcDelay), 1);
    const std::string samples = engine::ExpandSamples(capture);
    const std::size_t first = samples.find('1');
    ASSERT_NE(first, std::string::npos);
    // 8000 / 55 is 145.45, so the tolerance lets the first 1 be sample 145 or 146.
    EXPECT_NEAR(static_cast<double>(first), 8000 / 55.0, 1.0);
    // The buffer holds 510 * 8 = 4080 samples, far more than quiet and pulse need. If no 0
    // followed the pulse, find would give npos and the length check below would fail.
    const std::size_t after = samples.find('0', first);
    EXPECT_NEAR(static_cast<double>(after - first), 9000 / 55.0, 1.0);
    EXPECT_EQ(samples.find('1', after), std::string::npos);
    EXPECT_EQ(bench.Kavrin->DCD(), 1) << "the capture took the signal";
}

TEST(Lirc, SignalWaitingFromLongAgoIsDropped) {
    LircBench bench;
    bench.Write({LIRC_SPACE(LIRC_VALUE_MASK), LIRC_PULSE(9000), LIRC_SPACE(4500)});
    while (bench.Unread() > 0 && bench.Kavrin->DCD() == 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    EXPECT_EQ(bench.Kavrin->DCD(), 1) << "the first look finds only old signal";
    std::string capture(10, '\0');
    // A capture that finds no signal still succeeds with 1; only its zero bytes tell that nothing
    // came.
    ASSERT_EQ(bench.Kavrin->IRMonitor(capture, kProcDelay), 1);
    EXPECT_EQ(capture, std::string(10, '\0'));
}

TEST(Lirc, IRSendWritesTheSlotsAsPulseAndSpaceDurations) {
    LircBench bench;
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end.
    const std::string slots("\x0F\x00\xF3", 3);  // 00001111 00000000 11110011
    ASSERT_EQ(bench.Kavrin->IRSend(slots, 3, 550, 9), 1) << bench.Kavrin->LastError();
    // The four leading 0 slots are not written, as a transmission starts on a pulse. What is left
    // is 4 on, 8 off, 4 on, 2 off and 2 on, the middle four spanning the top half of 0xF3.
    EXPECT_EQ(bench.ReadSent(), (std::vector<std::uint32_t>{4 * 550, 8 * 550, 4 * 550, 2 * 550, 2 * 550}));
}

// A LIRC device takes an odd number of durations per write, starting and ending on a pulse, so the
// space between two pieces cannot be written and has to pass as waiting time.
TEST(Lirc, ALongTransmissionIsWrittenInPiecesThatEachEndOnAPulse) {
    LircBench bench;
    const std::string slots(150, '\xAA');  // 600 one-slot marks
    ASSERT_EQ(bench.Kavrin->IRSend(slots, 150, 100, 0), 1);
    const std::vector<std::int32_t> all =
        driver::SlotRunDurations(driver::SlotText(slots, slots.size()), 100);
    ASSERT_EQ(all.size(), 1199U);
    // The spaces after the 511th and 1022nd durations are waited out between the writes.
    const std::vector<std::uint32_t> sent = bench.ReadSent();
    // The pieces are 511, 511 and 175 durations, 1197 in all. The 1200th slot is a trailing space
    // and is already missing from the 1199.
    EXPECT_EQ(sent.size(), all.size() - 2);
}

TEST(Lirc, SilentSlotsWriteNothing) {
    LircBench bench;
    // Silence counts as a successful send, unlike the refusals below, which answer 0.
    EXPECT_EQ(bench.Kavrin->IRSend(std::string(2, '\0'), 2, 100, 0), 1);
    EXPECT_TRUE(bench.ReadSent().empty());
}

TEST(Lirc, AReceiverOnlyDeviceRefusesToSend) {
    LircBench bench(LIRC_CAN_REC_MODE2);
    EXPECT_EQ(bench.Kavrin->IRSend("\xFF", 1, 100, 0), 0);
    EXPECT_EQ(bench.Kavrin->LastError(), std::string("IRSend: ") + testing::kDeviceName + " cannot send");
}

TEST(Lirc, BadArgumentsAreRefused) {
    LircBench bench;
    std::string empty;
    std::string fine(510, '\0');
    // The length may not exceed the string: two bytes are asked for and one is there.
    EXPECT_EQ(bench.Kavrin->IRSend("\xFF", 2, 100, 0), 0);
    EXPECT_EQ(bench.Kavrin->IRSend("\xFF", 1, 0, 0), 0);
    EXPECT_EQ(bench.Kavrin->IRSend("\xFF", 1, 100, 3), 0);
    EXPECT_EQ(bench.Kavrin->IRMonitor(empty, kProcDelay), 0);
    EXPECT_EQ(bench.Kavrin->IRMonitor(fine, 101), 0);
    // A record length of 0 is refused even though the buffer itself is usable.
    EXPECT_EQ(bench.Kavrin->IRRecord(fine, kProcDelay, 0), 0);
    EXPECT_TRUE(bench.ReadSent().empty());
}

TEST(Lirc, PortsLinesAndZonboAnswerNoSuchInterface) {
    LircBench bench;
    LircKavrin& k = *bench.Kavrin;
    std::string byte(1, 'x');
    EXPECT_EQ(k.OpenCom(1), 0);
    EXPECT_EQ(k.JustOpenCom(1), 0);
    EXPECT_EQ(k.CloseCom(), 0);
    EXPECT_EQ(k.SetMode(driver::kModeZonbo), 0);
    EXPECT_EQ(k.SendChr("P"), 0);
    EXPECT_EQ(k.ReadChr(byte), 0);
    // A refused read must leave the caller's buffer as it was.
    EXPECT_EQ(byte, "x");
    EXPECT_EQ(k.CheckZone('3'), 0);
    EXPECT_EQ(k.RTS(driver::kOn), 0);
    EXPECT_EQ(k.TXD(driver::kOn), 0);
    EXPECT_EQ(k.DTR(driver::kOn), 0);
    EXPECT_TRUE(bench.ReadSent().empty()) << "nothing reached the device";
    // These calls answer 0 without setting LastError, so a caller cannot take the 0 alone as a
    // device failure.
    EXPECT_EQ(k.LastError(), "") << "and nothing failed";
}

TEST(Lirc, DelayAndBeepNeedNoDevice) {
    LircBench bench;
    EXPECT_EQ(bench.Kavrin->uDelay(1000), 1);
    EXPECT_EQ(bench.Kavrin->uDelay(-1), 0);
    EXPECT_EQ(bench.Kavrin->SpeakBeep(1000, 50), 1) << "silent where the console has no tone";
    EXPECT_EQ(bench.Kavrin->SpeakBeep(0, 50), 0);
    EXPECT_EQ(bench.Kavrin->SpeakBeep(1000, -1), 0);
}

}  // namespace
}  // namespace zent::linux_driver
