// Captures on the serial back end: carrier-detect edges replayed through the seam are
// sampled by the driver's own watcher and captures, and give the simulated receiver's bytes
// and the stored codes.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "RecordedSignals.h"
#include "TtyBench.h"

namespace zent::linux_driver {
namespace {

using testing::kPort;
using testing::NowMicros;
using testing::RecordedSignal;
using testing::TtyBench;

constexpr std::int32_t kProcDelay = 10;
// The replayed signal starts this far ahead, so the capture is waiting before its first mark
// however slowly this machine runs.
constexpr std::int64_t kLeadMicros = 200'000;

struct Receiver {
    const char* name;
    bool highDuringMark;  // the line's level while a mark is received
};
const Receiver kStandard{"Standard", false};
void PrintTo(const Receiver& r, std::ostream* out) { *out << r.name; }
const Receiver kIrMouse{"IrMouse", true};

// Opens the port with the receiver's line idle.
void Open(TtyBench& bench, const Receiver& receiver) {
    bench.Lines->SetDcd(!receiver.highDuringMark);
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
}

void Replay(TtyBench& bench, const std::vector<std::int32_t>& durations, std::int64_t start,
            const Receiver& receiver) {
    bench.Lines->Replay(testing::LineEdgesOf(EdgesOfDurations(durations, start), receiver.highDuringMark));
}

std::int16_t RecordWith(TtyKavrin& kavrin, const Receiver& receiver, std::string& buffer) {
    const auto length = static_cast<std::int32_t>(buffer.size());
    return receiver.highDuringMark ? kavrin.IRRecordN(buffer, kProcDelay, length)
                                   : kavrin.IRRecord(buffer, kProcDelay, length);
}

class TtyRecording : public ::testing::TestWithParam<std::tuple<RecordedSignal, Receiver>> {};

TEST_P(TtyRecording, GivesTheSimulatedReceiversBytesAndTheStoredCode) {
    const auto& [signal, receiver] = GetParam();
    TtyBench bench;
    Open(bench, receiver);
    Replay(bench, signal.Durations, NowMicros() + kLeadMicros, receiver);
    std::string buffer(1000, '\0');
    ASSERT_NE(RecordWith(bench.Kavrin, receiver, buffer), 0) << bench.Kavrin.LastError();
    EXPECT_EQ(buffer, testing::SimulatorRecording(signal.Durations));
    const std::optional<engine::DecodedCommand> d = testing::DecodeRecording(buffer);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Code, signal.Code);
    EXPECT_TRUE(d->Found);
}

INSTANTIATE_TEST_SUITE_P(DecodingTests, TtyRecording,
                         ::testing::Combine(::testing::ValuesIn(testing::RecordedSignals()),
                                            ::testing::Values(kStandard, kIrMouse)),
                         [](const auto& info) {
                             return std::get<0>(info.param).Name + std::get<1>(info.param).name;
                         });

TEST(TtyMonitor, ACommandDecodesThroughTheMonitorPipeline) {
    for (const RecordedSignal& signal : testing::RecordedSignals()) {
        for (const Receiver& receiver : {kStandard, kIrMouse}) {
            TtyBench bench;
            Open(bench, receiver);
            // As the receive monitor does: capture once the line is active, just after the
            // command began.
            const std::int64_t start = NowMicros() + 30'000;
            Replay(bench, testing::Held(signal.Durations, 3, 60'000), start, receiver);
            std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                std::chrono::microseconds(start + 1000)));
            const engine::MonitorDecode d = testing::MonitorTicks([&] {
                std::string capture(510, '\0');
                const std::int32_t result = receiver.highDuringMark
                                                ? bench.Kavrin.IRMonitorN(capture, signal.MonitorProcDelay)
                                                : bench.Kavrin.IRMonitor(capture, signal.MonitorProcDelay);
                EXPECT_EQ(result, 1) << bench.Kavrin.LastError();
                return capture;
            });
            EXPECT_EQ(d.Outcome, engine::MonitorOutcome::Decoded)
                << signal.Name << " " << receiver.name << ": " << engine::MonitorOutcomeText(d.Outcome);
            EXPECT_EQ(d.Code, signal.Code) << signal.Name << " " << receiver.name;
        }
    }
}

// The simulated receiver's monitor capture of a signal, taken a millisecond into it.
std::string SimulatorMonitorCapture(const std::vector<std::int32_t>& durations) {
    sim::SimKavrin sim;
    sim.SetJitterMicros(0);
    sim.PutSignal(durations, 30'000);
    sim.AdvanceMicros(31'000);
    std::string buffer(510, '\0');
    sim.IRMonitor(buffer, kProcDelay);
    return buffer;
}

// Both drivers follow one rule for where a monitor capture begins and ends: the serial back
// end's capture of the first frame, quiet before and after included, is the simulator's.
TEST(TtyMonitor, TheCaptureOfABurstIsTheSimulatorsWhereverTheCallFalls) {
    const RecordedSignal signal = testing::RecordedSignals().front();
    for (std::int64_t into : {1'000, 20'000}) {
        TtyBench bench;
        Open(bench, kStandard);
        const std::int64_t start = NowMicros() + 30'000;
        Replay(bench, signal.Durations, start, kStandard);
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::microseconds(start + into)));
        std::string capture(510, '\0');
        ASSERT_EQ(bench.Kavrin.IRMonitor(capture, kProcDelay), 1) << bench.Kavrin.LastError();
        EXPECT_EQ(capture, SimulatorMonitorCapture(signal.Durations)) << into << " us into the signal";
        EXPECT_GE(NowMicros(), start + 60'000) << "it waits for the frame's end and the quiet after";
    }
}

TEST(TtyCapture, ARecordWithoutAMarkGivesNothingAfterItsTimeout) {
    TtyOptions options;
    options.RecordTimeoutMicros = 100'000;
    TtyBench bench(options);
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    std::string buffer(1000, 'x');
    EXPECT_EQ(bench.Kavrin.IRRecord(buffer, kProcDelay, 1000), 0);
    EXPECT_EQ(buffer, std::string(1000, 'x')) << "untouched";
}

TEST(TtyCapture, ARecordFillsOnlyTheLengthAskedFor) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    const RecordedSignal signal = testing::RecordedSignals().front();
    Replay(bench, signal.Durations, NowMicros() + kLeadMicros, kStandard);
    std::string buffer(1000, 'x');
    ASSERT_NE(bench.Kavrin.IRRecord(buffer, kProcDelay, 150), 0);
    EXPECT_EQ(buffer.substr(0, 150), testing::SimulatorRecording(signal.Durations).substr(0, 150));
    EXPECT_EQ(buffer.substr(150), std::string(850, 'x'));
}

TEST(TtyCapture, AQuietLineEndsALongCaptureEarlyWithZeroBytes) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    // The largest buffer at the slowest sampling would last 100 s.
    auto capture = std::async(std::launch::async, [&bench] {
        std::string buffer(driver::kLargestCaptureBytes, '\x55');
        const std::int32_t result = bench.Kavrin.IRMonitor(buffer, driver::kLargestProcDelay);
        return std::make_pair(result, buffer);
    });
    ASSERT_TRUE(testing::CameBack(capture));
    const auto [result, buffer] = capture.get();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(buffer, std::string(driver::kLargestCaptureBytes, '\0'));
}

TEST(TtyCapture, RefusesBuffersAndProcDelaysTheSimulatorRefuses) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    std::string empty;
    std::string huge(driver::kLargestCaptureBytes + 1, '\0');
    std::string fine(510, '\0');
    EXPECT_EQ(bench.Kavrin.IRMonitor(empty, kProcDelay), 0);
    EXPECT_EQ(bench.Kavrin.IRMonitor(huge, kProcDelay), 0);
    EXPECT_EQ(bench.Kavrin.IRMonitor(fine, -1), 0);
    EXPECT_EQ(bench.Kavrin.IRMonitor(fine, 101), 0);
    EXPECT_EQ(bench.Kavrin.IRRecord(fine, kProcDelay, 0), 0);
}

}  // namespace
}  // namespace zent::linux_driver
