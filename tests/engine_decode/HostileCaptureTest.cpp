// Captures that hold no command: every one must end in "no result", never in a crash, a hang
// or a decoded command.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "AirBench.h"

namespace zent::engine {
namespace {

using testing::AirBench;

std::string Bytes(std::size_t size, char value) { return std::string(size, value); }

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() & 0xFFU);
    return bytes;
}

// The start of a real NEC capture (leader and the first bits, from the first mark on)
// followed by silence.
std::string TruncatedNecCapture(std::size_t keptBytes, std::size_t size) {
    AirBench bench;
    std::string bits = "00000000111111110001000011101111";
    bench.Sim.PutSignal(bench.Encode("NEC", bits));
    return bench.Engine.CaptureRecording(kStandardReceiver).Buffer.substr(0, keptBytes) +
           std::string(size - keptBytes, '\0');
}

// The outcomes where the capture fixes them (random bytes leave them open).
struct Hostile {
    const char* name;
    std::string capture;
    std::optional<MonitorOutcome> monitor;
    std::optional<RecordingOutcome> recording;
};

std::vector<Hostile> HostileCaptures(std::size_t size) {
    std::vector<Hostile> cases = {
        {"all zero", Bytes(size, '\0'), MonitorOutcome::NoSignal, RecordingOutcome::NoTiming},
        {"all ones", Bytes(size, '\xFF'), MonitorOutcome::NoTiming, RecordingOutcome::NoTiming},
        {"alternating samples", Bytes(size, '\xAA'), MonitorOutcome::NoTiming,
         RecordingOutcome::NoTiming},
        // a usable timing of family 99, but the end inside a mark is found first
        {"four on, four off", Bytes(size, '\x0F'), MonitorOutcome::EndsInMark,
         RecordingOutcome::UnknownFamily},
        {"a single long mark", Bytes(200, '\xFF') + Bytes(size - 200, '\0'), MonitorOutcome::NoTiming,
         RecordingOutcome::NoTiming},
        {"one sample", "\x80" + Bytes(size - 1, '\0'), MonitorOutcome::NoTiming,
         RecordingOutcome::NoTiming},
        // too few bits for the monitor; the recording view shows a new code that waits for its
        // second capture
        {"a leader and ten bits", TruncatedNecCapture(60, size), MonitorOutcome::WrongBitCount,
         RecordingOutcome::Decoded},
        {"a leader cut off", TruncatedNecCapture(20, size), MonitorOutcome::NoTiming,
         RecordingOutcome::NoTiming},
        {"a capture cut inside the leader", TruncatedNecCapture(10, 60), MonitorOutcome::NoTiming,
         RecordingOutcome::NoTiming},
        // single and doubled runs of 4: family 2, with a code of two bits
        {"a few bytes", "\xF0\x0F\xF0", MonitorOutcome::TooShort, RecordingOutcome::TooShort},
        {"nothing", "", MonitorOutcome::NoSignal, RecordingOutcome::NoTiming},
    };
    for (unsigned seed = 1; seed <= 8; ++seed) {
        cases.push_back({"random bytes", RandomBytes(size, seed), std::nullopt, std::nullopt});
    }
    return cases;
}

TEST(HostileCaptures, TheMonitorGivesNoCode) {
    for (const Hostile& c : HostileCaptures(testing::kMonitorBytes)) {
        AirBench bench;
        const MonitorDecode d = bench.Engine.DecodeMonitorCapture(c.capture);
        EXPECT_NE(d.Outcome, MonitorOutcome::Decoded) << c.name;
        if (c.monitor) {
            EXPECT_EQ(d.Outcome, *c.monitor) << c.name << ": " << MonitorOutcomeText(d.Outcome);
        }
    }
}

TEST(HostileCaptures, TheRecordingFindsNoCommand) {
    for (const Hostile& c : HostileCaptures(testing::kRecordingBytes)) {
        AirBench bench;
        const DecodedCommand d = bench.Engine.DecodeRecordedCommand(c.capture);
        EXPECT_FALSE(d.Found) << c.name;
        if (c.recording) {
            EXPECT_EQ(d.Outcome, *c.recording) << c.name;
        }
    }
}

}  // namespace
}  // namespace zent::engine
