/*
 * Puts signals into the simulated receiver's air at chosen microseconds, captures them and checks
 * both the bytes and the time the capture took. Samples unpacks the bytes and Runs reduces them to
 * run lengths, which are compared with the signal's durations divided by the sample period.
 * Outside the real-time tests the clock moves through AdvanceMicros, sends, captures and record
 * timeouts, so the order of these calls decides what a capture sees. Monitor captures include the
 * quiet around a burst, while record captures start on a mark and run for the full length asked.
 * Where exact runs are expected, jitter is switched off first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "zent/sim/SimKavrin.h"

namespace zent::sim {
namespace {

constexpr std::int32_t kProcDelay55 = 10;  // one sample every 55 us by default

// The buffer as "0"/"1" samples, earliest first.
std::string Samples(const std::string& buffer) {
    std::string samples;
    for (char c : buffer) {
        // The cast keeps the shift on a value from 0 to 255 where char is signed. 0xC0 gives
        // "11000000".
        for (int bit = 7; bit >= 0; --bit) samples += ((static_cast<unsigned char>(c) >> bit) & 1) ? '1' : '0';
    }
    return samples;
}

// Lengths of the runs of equal samples, up to the last 1.
std::vector<std::size_t> Runs(const std::string& samples) {
    // The list does not say whether it starts with 0s or 1s; the caller has to know. "0011011000"
    // gives 2, 2, 1, 2, the trailing 0s being left out.
    std::vector<std::size_t> runs;
    const std::size_t end = samples.rfind('1');
    // With no 1 at all, end is npos; the check keeps the loop from running past the string and
    // leaves the list empty.
    for (std::size_t i = 0; end != std::string::npos && i <= end;) {
        std::size_t j = i;
        while (j <= end && samples[j] == samples[i]) ++j;
        runs.push_back(j - i);
        i = j;
    }
    return runs;
}

class ExactReceiver : public testing::Test {
protected:
    // With jitter the edges would move and the exact run lengths below would not hold.
    ExactReceiver() { sim.SetJitterMicros(0); }
    SimKavrin sim;
};

constexpr std::int64_t kQuiet = 8000;  // the drivers' quiet before and after a burst

TEST_F(ExactReceiver, MonitorPacksEightSamplesAByteEarliestInTheTopBit) {
    // The burst begins 8 ms (145.45 samples) after the capture's start: 146 samples of quiet.
    ASSERT_TRUE(sim.PutSignal({8 * 55, 8 * 55, 4 * 55, 4 * 55, 55}, kQuiet).Ok);
    sim.AdvanceMicros(kQuiet);
    // The buffer starts out non-zero, so the zero bytes checked below prove that the capture wrote
    // them.
    std::string buffer(26, '\x5A');
    EXPECT_EQ(sim.IRMonitor(buffer, kProcDelay55), 1);
    // Sample 146 is the top bit but one of byte 18.
    EXPECT_EQ(buffer.substr(18, 4), std::string("\x3F\xC0\x3C\x20", 4));
    // 18 bytes are 144 samples of quiet. The other two open byte 18, followed by six of the first
    // mark's eight samples: 0x3F.
    EXPECT_EQ(buffer.substr(0, 18), std::string(18, '\0'));
    EXPECT_EQ(buffer.substr(22), std::string(4, '\0')) << "the samples after the end are 0";
}

TEST_F(ExactReceiver, MonitorTakesTheBurstUnderWayWithTheQuietAroundIt) {
    ASSERT_TRUE(sim.PutSignal({440, 440, 440}, 20'000).Ok);
    sim.AdvanceMicros(20'220);  // half-way through the first mark
    std::string buffer(510, '\0');
    sim.IRMonitorN(buffer, kProcDelay55);
    // From 12 000 us on: the quiet, the burst whole, and 8 ms of quiet after its last mark.
    EXPECT_EQ(Runs(Samples(buffer)), (std::vector<std::size_t>{146, 8, 8, 8}));
    // The burst ends at 21'320, and the capture runs 8 ms beyond it instead of filling its 510
    // bytes.
    EXPECT_EQ(sim.NowMicros(), 20'000 + 3 * 440 + kQuiet);
}

TEST_F(ExactReceiver, MonitorEndsBetweenFramesAndTheNextCaptureTakesTheNextFrame) {
    const std::vector<std::int32_t> frame = {550, 550, 1100, 550, 550};
    // The second frame starts 20'000 us after the first, which is 3300 us long. The 16'700 us
    // between them exceed the 8 ms of quiet that end a capture.
    ASSERT_TRUE(sim.PutHeldKey(frame, 20'000, 2, 10'000).Ok);
    sim.AdvanceMicros(10'100);
    std::string first(510, '\0');
    sim.IRMonitor(first, kProcDelay55);
    EXPECT_EQ(Runs(Samples(first)), (std::vector<std::size_t>{146, 10, 10, 20, 10, 10}));
    EXPECT_EQ(sim.NowMicros(), 10'000 + 3300 + kQuiet) << "not at the second frame";
    // The capture has moved the clock itself, so only the rest of the way to 30'100 is added.
    sim.AdvanceMicros(30'100 - sim.NowMicros());
    std::string second(510, '\0');
    sim.IRMonitor(second, kProcDelay55);
    EXPECT_EQ(Runs(Samples(second)).size(), 6U);
    EXPECT_EQ(sim.NowMicros(), 30'000 + 3300 + kQuiet);
}

TEST_F(ExactReceiver, MonitorOfAFullBufferEndsBeforeTheMarkUnderWay) {
    // Marks of 1000 us every 1100 us for 0.4 s: at the buffer's end (224.4 ms after its start,
    // 8 ms before the first mark) mark 196 is under way; the capture ends where it begins.
    const std::int64_t t0 = 20'000;
    // The 100 us spaces are too short to end the burst, so only the buffer's size can end the
    // capture.
    ASSERT_TRUE(sim.PutHeldKey({1000, 100}, 1100, 360, t0).Ok);
    sim.AdvanceMicros(t0 + 500);
    std::string buffer(510, '\0');
    sim.IRMonitor(buffer, kProcDelay55);
    // The buffer would last until 12'000 + 4080 * 55 = 236'400, but mark 196 runs from 235'600 to
    // 236'600. Stopping at 235'600 leaves that mark whole for the next capture.
    const std::int64_t end = t0 + 196 * 1100;
    EXPECT_EQ(sim.NowMicros(), end);
    const std::string samples = Samples(buffer);
    // Adding 54 rounds the division up: 223'600 us hold 4066 samples, so the last one taken is
    // number 4065. It falls in the space before mark 196, hence the strict comparison below.
    const auto lastSample = static_cast<std::size_t>((end - (t0 - kQuiet) + 54) / 55) - 1;
    EXPECT_EQ(samples.find_last_of('1') < lastSample, true);
    EXPECT_EQ(samples.substr(lastSample + 1), std::string(samples.size() - lastSample - 1, '0'));
    // The next capture carries on from there, with the mark it left.
    sim.AdvanceMicros(2000);
    std::string next(510, '\0');
    sim.IRMonitor(next, kProcDelay55);
    // The capture starts on the mark itself, with no 8 ms of quiet before it, as that stretch
    // belongs to the capture before.
    EXPECT_EQ(Samples(next).front(), '1');
}

TEST_F(ExactReceiver, MonitorOfAQuietLineLastsTheQuiet) {
    std::string buffer(510, '\0');
    EXPECT_EQ(sim.IRMonitor(buffer, kProcDelay55), 1);
    EXPECT_EQ(buffer, std::string(510, '\0'));
    // A silent line ends the capture after 8 ms, not after the 224.4 ms the buffer would hold.
    EXPECT_EQ(sim.NowMicros(), kQuiet);
}

TEST_F(ExactReceiver, RecordWaitsForTheFirstMarkAndSamplesRunsExactly) {
    // A lead-in and bits with 550 us units: runs of exactly 10 and 30 samples at 55 us.
    ASSERT_TRUE(sim.PutSignal({16 * 550, 8 * 550, 550, 550, 550, 3 * 550, 550}, 30'000).Ok);
    std::string buffer(1000, '\0');
    EXPECT_NE(sim.IRRecord(buffer, kProcDelay55, 1000), 0);
    EXPECT_EQ(Runs(Samples(buffer)), (std::vector<std::size_t>{160, 80, 10, 10, 10, 30, 10}));
    // Unlike a monitor capture, a recording is not cut short by quiet: from the first mark on, it
    // lasts all 8000 samples.
    EXPECT_EQ(sim.NowMicros(), 30'000 + 8000 * 55);
    // Bytes after the signal stay 0.
    const std::size_t used = (160 + 80 + 10 + 10 + 10 + 30 + 10 + 7) / 8;
    EXPECT_EQ(buffer.substr(used), std::string(1000 - used, '\0'));
}

TEST_F(ExactReceiver, RecordStartsAtOnceInsideAMark) {
    ASSERT_TRUE(sim.PutSignal({1100, 550, 550}, 0).Ok);
    sim.AdvanceMicros(550);
    std::string buffer(8, '\0');
    EXPECT_NE(sim.IRRecordN(buffer, kProcDelay55, 8), 0);
    // Half of the 1100 us mark has passed, so 550 us or 10 samples of it are left. A recording
    // does not reach back to the mark's start.
    EXPECT_EQ(Runs(Samples(buffer)), (std::vector<std::size_t>{10, 10, 10}));
}

TEST_F(ExactReceiver, RecordFillsOnlyTheLengthAsked) {
    ASSERT_TRUE(sim.PutHeldKey({550, 550}, 1100, 200, 0).Ok);  // carrier on and off throughout
    std::string buffer(150, 'x');
    EXPECT_NE(sim.IRRecord(buffer, kProcDelay55, 100), 0);
    EXPECT_EQ(buffer.substr(100), std::string(50, 'x'));
    // Ten samples of carrier, then six of the space: 11111111 11000000.
    EXPECT_EQ(buffer.substr(0, 2), "\xFF\xC0");
    EXPECT_EQ(sim.NowMicros(), 100 * 8 * 55);
    std::string shortBuffer(4, '\0');
    EXPECT_NE(sim.IRRecord(shortBuffer, kProcDelay55, 1000), 0);  // the buffer bounds it
}

TEST_F(ExactReceiver, RecordGivesUpAfterTheTimeout) {
    std::string buffer(1000, '\0');
    EXPECT_EQ(sim.IRRecord(buffer, kProcDelay55, 1000), 0);
    EXPECT_EQ(sim.NowMicros(), kDefaultRecordTimeoutMicros);
    EXPECT_EQ(buffer, std::string(1000, '\0'));

    // A mark just after the timeout is not waited for; one just before is.
    ASSERT_TRUE(sim.PutSignal({550}, sim.NowMicros() + kDefaultRecordTimeoutMicros).Ok);
    // The limit itself is already too late: a mark that starts exactly at the timeout is not
    // recorded.
    EXPECT_EQ(sim.IRRecord(buffer, kProcDelay55, 1000), 0);
    ASSERT_TRUE(sim.PutSignal({550}, sim.NowMicros() + kDefaultRecordTimeoutMicros - 1).Ok);
    EXPECT_NE(sim.IRRecord(buffer, kProcDelay55, 1000), 0);

    ASSERT_TRUE(sim.SetRecordTimeoutMicros(1000));
    const std::int64_t before = sim.NowMicros();
    EXPECT_EQ(sim.IRRecord(buffer, kProcDelay55, 1000), 0);
    EXPECT_EQ(sim.NowMicros(), before + 1000);
    EXPECT_FALSE(sim.SetRecordTimeoutMicros(-1));
}

TEST_F(ExactReceiver, HeldKeyIsCapturedAgainAtTheNextTick) {
    const std::vector<std::int32_t> frame{2400, 600, 1200, 600, 600};
    // A recording of 100 bytes lasts 44'000 us, 1000 us less than the 45'000 us between frames, so
    // the next call is waiting when the next frame begins.
    ASSERT_TRUE(sim.PutHeldKey(frame, 45'000, 5, 0).Ok);
    std::string buffer(100, '\0');
    for (int frameNumber = 0; frameNumber < 5; ++frameNumber) {
        ASSERT_NE(sim.IRRecord(buffer, kProcDelay55, 100), 0) << frameNumber;
        EXPECT_EQ(sim.NowMicros(), frameNumber * 45'000 + 800 * 55);
        const std::vector<std::size_t> runs = Runs(Samples(buffer));
        ASSERT_EQ(runs.size(), 5u);
        EXPECT_EQ(runs[0], 44u);  // 2400 / 55 rounded up: samples at 0, 55, ..., 2365
    }
    EXPECT_EQ(sim.IRRecord(buffer, kProcDelay55, 100), 0);  // the key was let go
}

struct PeriodCase {
    std::int32_t ProcDelay;
    // 0 marks a ProcDelay outside 0 to 100, for which there is no period.
    double Period;
};

TEST(SamplePeriod, DefaultModelIsFortyPlusOneAndAHalfPerProcDelay) {
    SimKavrin sim;
    for (const PeriodCase c : {PeriodCase{0, 40}, PeriodCase{1, 41.5}, PeriodCase{10, 55},
                               PeriodCase{20, 70}, PeriodCase{100, 190}, PeriodCase{-1, 0},
                               PeriodCase{101, 0}}) {
        EXPECT_DOUBLE_EQ(sim.SamplePeriodMicros(c.ProcDelay), c.Period) << c.ProcDelay;
    }
}

TEST(SamplePeriod, ACaptureSpansFewerSamplesAsProcDelayGrows) {
    // A 600 us mark, sampled from its start: ceil(600 / period) samples.
    const std::vector<std::pair<std::int32_t, std::size_t>> expected{
        {0, 15}, {6, 13}, {10, 11}, {14, 10}, {20, 9}, {70, 5}};
    for (const auto& [procDelay, samples] : expected) {
        // A new simulator per row starts the clock at 0, on the mark's first edge.
        SimKavrin sim;
        sim.SetJitterMicros(0);
        sim.PutSignal({600}, 0);
        std::string buffer(20, '\0');
        ASSERT_NE(sim.IRRecord(buffer, procDelay, 20), 0);
        // The mark's end is not part of it. At ProcDelay 0 the samples fall at 0, 40, ..., 560 and
        // the one at 600 is already 0, giving 15; at 6 the period is 49 us and 12.2 rounds up to
        // 13.
        EXPECT_EQ(Runs(Samples(buffer)), std::vector<std::size_t>{samples}) << procDelay;
        EXPECT_EQ(sim.NowMicros(), std::llround(160 * sim.SamplePeriodMicros(procDelay)));
    }
}

TEST(SamplePeriod, ModelIsSettableWithinSaneBounds) {
    SimKavrin sim;
    EXPECT_TRUE(sim.SetSamplePeriodModel(50, 2));
    EXPECT_DOUBLE_EQ(sim.SamplePeriodMicros(5), 60);
    for (const auto& [base, per] : std::vector<std::pair<double, double>>{
             {0, 1}, {-5, 1}, {40, -1}, {NAN, 1}, {40, INFINITY}, {1e9, 0}}) {
        // The base must be above 0, the part per ProcDelay must not be negative, both must be
        // finite, and a huge base is refused as well.
        EXPECT_FALSE(sim.SetSamplePeriodModel(base, per)) << base << " " << per;
    }
    // A refused model leaves the last accepted one in force: 50 + 2 * 5 = 60.
    EXPECT_DOUBLE_EQ(sim.SamplePeriodMicros(5), 60);
}

struct BadCapture {
    const char* Name;
    std::size_t BufferSize;
    std::int32_t ProcDelay;
    // 0 means that the buffer or the ProcDelay is the bad part; the record calls then get a valid
    // length of 100. Any other value is itself the bad length, which only the record calls take.
    std::int32_t Length;
};
void PrintTo(const BadCapture& c, std::ostream* os) { *os << c.Name; }

class CaptureRefuses : public testing::TestWithParam<BadCapture> {};

TEST_P(CaptureRefuses, NothingFilledAndNoTimeTaken) {
    const BadCapture& c = GetParam();
    SimKavrin sim;
    // A mark is on the air from time 0, so an untouched buffer shows a refusal and not merely a
    // quiet line.
    sim.PutSignal({550, 550, 550}, 0);
    std::string buffer(c.BufferSize, '\0');
    if (c.Length == 0) {
        EXPECT_EQ(sim.IRMonitor(buffer, c.ProcDelay), 0);
        EXPECT_EQ(sim.IRMonitorN(buffer, c.ProcDelay), 0);
    }
    EXPECT_EQ(sim.IRRecord(buffer, c.ProcDelay, c.Length == 0 ? 100 : c.Length), 0);
    EXPECT_EQ(sim.IRRecordN(buffer, c.ProcDelay, c.Length == 0 ? 100 : c.Length), 0);
    EXPECT_EQ(buffer, std::string(c.BufferSize, '\0'));
    EXPECT_EQ(sim.NowMicros(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureRefuses,
    testing::Values(BadCapture{"empty_buffer", 0, 10, 0},
                    BadCapture{"negative_procdelay", 510, -1, 0},
                    BadCapture{"procdelay_over_100", 510, 101, 0},
                    BadCapture{"huge_buffer", kLargestCaptureBytes + 1, 10, 0},
                    BadCapture{"negative_one_length", 1000, 10, -1},
                    BadCapture{"negative_length", 1000, 10, INT32_MIN}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Loopback, OffByDefaultOnEchoesTheSlotsAsTheSendEnds) {
    SimKavrin sim;
    sim.SetJitterMicros(0);
    sim.IRSend("\x38\x80", 2, 550, 0);  // 00111000 10000000
    // Both moments at which the first mark could be on the air are checked: timed from the start
    // of the send, and from its end.
    EXPECT_FALSE(sim.CarrierAt(2 * 550));
    EXPECT_FALSE(sim.CarrierAt(16 * 550 + 2 * 550));

    sim.SetLoopback(true);
    const std::int64_t start = sim.NowMicros();
    sim.IRSend("\x38\x80", 2, 550, 1);
    EXPECT_EQ(sim.NowMicros(), start + 16 * 550);
    EXPECT_EQ(sim.DCD(), 1);  // the leading carrier-off slots come first
    std::string buffer(20, '\0');
    ASSERT_NE(sim.IRRecord(buffer, kProcDelay55, 20), 0);
    EXPECT_EQ(Runs(Samples(buffer)), (std::vector<std::size_t>{30, 30, 10}));
    // The send takes 16 slots, the recording waits out the two leading carrier-off slots, and its
    // 160 samples take 8800 us more.
    EXPECT_EQ(sim.NowMicros(), start + 16 * 550 + 2 * 550 + 160 * 55);
}

TEST(Loopback, ASentCommandIsMonitoredByTheNextTick) {
    SimKavrin sim;  // default jitter, as a real receiver
    sim.SetLoopback(true);
    const std::string frame("\xFF\xFF\x00", 3);
    sim.IRSend(frame, 3, 562, 0);
    sim.AdvanceMicros(2000);  // the monitor's timer
    // The echo starts when the send ends and opens with 16 slots of carrier, 8992 us, so 2000 us
    // later the line reads active, which is 0.
    EXPECT_EQ(sim.DCD(), 0);
    std::string buffer(510, '\0');
    sim.IRMonitor(buffer, kProcDelay55);
    // The whole mark, with the quiet before it.
    const std::vector<std::size_t> runs = Runs(Samples(buffer));
    ASSERT_EQ(runs.size(), 2u);
    // Jitter moves the edges, so the runs can differ from 145.45 and 163.49 by more than rounding
    // alone.
    EXPECT_NEAR(static_cast<double>(runs[0]), 8000 / 55.0, 1.5);
    EXPECT_NEAR(static_cast<double>(runs[1]), 16 * 562 / 55.0, 1.5);
}

TEST(RealTime, RecordWakesWhenAnotherThreadPutsASignal) {
    SimKavrin sim;
    sim.SetJitterMicros(0);
    sim.SetRealTime(true);
    ASSERT_TRUE(sim.SetRecordTimeoutMicros(2'000'000));
    // Read before the thread starts: the signal comes at least 20 ms after it, however late
    // this thread is scheduled again.
    const std::int64_t before = sim.NowMicros();
    std::thread remote([&sim] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sim.PutSignal({1100, 550, 550});
    });
    std::string buffer(20, '\0');
    const std::int16_t result = sim.IRRecord(buffer, kProcDelay55, 20);
    const std::int64_t waited = sim.NowMicros() - before;
    // The thread is joined before the first ASSERT: a failing one returns at once, and destroying
    // a thread not yet joined would end the whole program.
    remote.join();
    ASSERT_NE(result, 0);
    EXPECT_EQ(Runs(Samples(buffer)), (std::vector<std::size_t>{20, 10, 10}));
    EXPECT_GE(waited, 20'000 + 160 * 55);  // it waited for the signal and sampled in real time
    // Staying below the timeout shows that the new signal ended the wait.
    EXPECT_LT(waited, 2'000'000);
}

TEST(RealTime, RecordTimesOutWhenNothingComes) {
    SimKavrin sim;
    sim.SetRealTime(true);
    ASSERT_TRUE(sim.SetRecordTimeoutMicros(30'000));
    std::string buffer(20, '\0');
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(sim.IRRecord(buffer, kProcDelay55, 20), 0);
    // Only a lower bound is checked, since a busy machine can wake the thread later.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::microseconds(30'000));
}

}  // namespace
}  // namespace zent::sim
