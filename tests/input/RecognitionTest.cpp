// How often, and how soon, a key press raises its event: presses of each family, sent as our
// transmitter sends them and as real remotes do, at every ProcDelay of the calibration's
// range, with and without edge jitter, their start swept across the monitor's tick. Held keys
// raise again while held and stop after release. All in the simulated interface's virtual
// time, seeded, so every run is the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "InputBench.h"
#include "RemotePresses.h"
#include "zent/driver/MonitorWindow.h"

namespace zent::input {
namespace {

using testing::InputBench;
using testing::Mapping;
using testing::QuietKeys;
using testing::TestConfig;
using zent::testing::KeyPress;

struct Family {
    const char* protocol;
    const char* bits;
    const char* eventId;
};
const Family kNec{"NEC", "00000000111111110001000011101111", "nec"};
const Family kSony{"SONY", "101010010000", "sony"};
const Family kRc5{"RC5", "11000101001100", "rc5"};

enum class Sender { Transmitter, Remote };

// The longest a raise may follow the end of the first frame.
constexpr std::int64_t kMostLatencyMicros = 20'000;
// A raise's pause and the next tick are over this long after a signal.
constexpr std::int64_t kSettleMicros = 2 * kAfterRaiseMicros;

KeyPress RemotePress(const Family& f, int pressIndex) {
    std::string bits = f.bits;
    if (&f == &kRc5) bits[2] = pressIndex % 2 == 0 ? '1' : '0';  // the toggle flips per press
    if (&f == &kNec) return zent::testing::NecRemotePress(bits);
    if (&f == &kSony) return zent::testing::SonyRemotePress(bits);
    return zent::testing::Rc5RemotePress(bits);
}

// The control monitoring at a ProcDelay, each family's command mapped to its event.
class Receiver {
public:
    explicit Receiver(int procDelay) {
        fixture::GeneralKeys keys = QuietKeys();
        keys.procDelay = std::to_string(procDelay);
        bench.WriteConfig(TestConfig(keys));
        bench.StoreEvent(Mapping(kNec.eventId, "NEC&Power"));
        bench.StoreEvent(Mapping(kSony.eventId, "SONY&Power"));
        bench.StoreEvent(Mapping(kRc5.eventId, "RC5&Standby"));
        bench.Start();
        bench.Host.OnEvent = [this](host::HalvaneEvent& e) {
            raises.push_back({e.EventID, bench.Sim.NowMicros()});
        };
    }

    // Puts the press into the air phaseMicros after the next tick's instant.
    std::int64_t Put(const KeyPress& press, std::int64_t phaseMicros) {
        const std::int64_t start = bench.Sim.NowMicros() + phaseMicros;
        for (const auto& part : press.Parts) {
            EXPECT_TRUE(bench.Sim.PutSignal(part.Durations, start + part.OffsetMicros).Ok);
        }
        return start;
    }
    void TickUntil(std::int64_t micros) {
        while (bench.Sim.NowMicros() < micros) bench.TickOnce();
    }
    // The raises of the event from the instant on.
    std::vector<std::int64_t> RaisesOf(const char* eventId, std::int64_t from) const {
        std::vector<std::int64_t> times;
        for (const auto& [id, at] : raises)
            if (id == eventId && at >= from) times.push_back(at);
        return times;
    }

    InputBench bench;
    std::vector<std::pair<std::string, std::int64_t>> raises;
};

struct CellResult {
    int presses = 0;
    int recognised = 0;  // raised at all
    int onFirstFrame = 0;  // raised within kMostLatencyMicros of the first frame's end
    int wrongEvent = 0;
    std::int64_t worstLatency = 0;  // of the presses raised on their first frame
};

CellResult RunCell(const Family& f, Sender sender, int procDelay, std::int32_t jitter, int presses) {
    Receiver r(procDelay);
    r.bench.Sim.SetJitterMicros(jitter);
    engine::testing::AirBench transmitter;  // the stored command as our transmitter sends it
    CellResult result;
    for (int i = 0; i < presses; ++i) {
        r.bench.Sim.SetJitterSeed(0x5EED0000u + static_cast<std::uint64_t>(procDelay * 1000 + i));
        std::string bits = f.bits;
        const KeyPress press = sender == Sender::Remote
                                   ? RemotePress(f, i)
                                   : zent::testing::WholeSignal(transmitter.Encode(f.protocol, bits),
                                                                driver::kMonitorQuietMicros);
        // The press's start swept across the 2 ms tick.
        const std::int64_t phase = (i * 2000 / presses) + 1;
        const std::size_t before = r.raises.size();
        const std::int64_t start = r.Put(press, phase);
        r.TickUntil(start + press.EndMicros + kSettleMicros);
        ++result.presses;
        const std::vector<std::int64_t> raised = r.RaisesOf(f.eventId, start);
        if (!raised.empty()) {
            ++result.recognised;
            const std::int64_t latency = raised.front() - (start + press.FirstFrameEndMicros);
            if (latency <= kMostLatencyMicros) {
                ++result.onFirstFrame;
                result.worstLatency = std::max(result.worstLatency, latency);
            }
        }
        result.wrongEvent += static_cast<int>(r.raises.size() - before - raised.size());
    }
    return result;
}

struct Cell {
    const Family* family;
    int procDelay;
};

class RecognitionRate : public ::testing::TestWithParam<Cell> {};

bool AtLeast995PerMille(int count, int of) { return count * 1000 >= of * 995; }

// Every press raises its event (99.5 % at least), none raises another. A real remote's press
// raises on its first frame, within 20 ms of its end. Our transmitter's SONY lead-in (4 slots
// of 550 us) lies at the analysis's separator threshold (3 units + 9 samples) from ProcDelay 11
// on: with jitter a few first frames read it as bits, and the press is raised on its second
// frame, 45 ms later (so, once in 200, its RC5 frame at ProcDelay 0); so only 90 % of its
// presses must raise on the first frame.
TEST_P(RecognitionRate, EveryPressRaisesItsEventSoonAfterItsFirstFrame) {
    constexpr int kPresses = 200;
    const Cell cell = GetParam();
    for (Sender sender : {Sender::Transmitter, Sender::Remote}) {
        for (std::int32_t jitter : {0, 20}) {
            const CellResult r = RunCell(*cell.family, sender, cell.procDelay, jitter, kPresses);
            const char* who = sender == Sender::Remote ? "remote" : "transmitter";
            std::printf("%s %s ProcDelay %d jitter %d: %d/%d raised, %d on the first frame, within %.1f ms\n",
                        cell.family->protocol, who, cell.procDelay, jitter, r.recognised, r.presses,
                        r.onFirstFrame, static_cast<double>(r.worstLatency) / 1000.0);
            EXPECT_TRUE(AtLeast995PerMille(r.recognised, r.presses)) << who << ", jitter " << jitter;
            if (sender == Sender::Remote) {
                EXPECT_TRUE(AtLeast995PerMille(r.onFirstFrame, r.presses)) << who << ", jitter " << jitter;
            } else {
                EXPECT_GE(r.onFirstFrame * 10, r.presses * 9) << who << ", jitter " << jitter;
            }
            EXPECT_EQ(r.wrongEvent, 0) << who << ", jitter " << jitter;
        }
    }
}

std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (const Family* f : {&kNec, &kSony, &kRc5})
        for (int procDelay : {0, 5, 8, 9, 10, 11, 12, 15, 20}) cells.push_back({f, procDelay});
    return cells;
}

INSTANTIATE_TEST_SUITE_P(FamiliesAndProcDelays, RecognitionRate, ::testing::ValuesIn(Cells()),
                         [](const auto& info) {
                             return std::string(info.param.family->protocol) + "_ProcDelay" +
                                    std::to_string(info.param.procDelay);
                         });

struct Held {
    const Family* family;
    KeyPress press;
    std::int64_t repeatMicros;
};

TEST(HeldKey, RaisesKeepComingWhileHeldAndStopAfterRelease) {
    constexpr std::int64_t kHold = 2'000'000;
    const Held cases[] = {
        {&kNec, zent::testing::NecRemotePress(kNec.bits, kHold), zent::testing::kNecRepeatMicros},
        {&kSony, zent::testing::SonyRemotePress(kSony.bits, kHold), zent::testing::kSonyRepeatMicros},
        {&kRc5, zent::testing::Rc5RemotePress(kRc5.bits, kHold), zent::testing::kRc5RepeatMicros},
    };
    for (const Held& c : cases) {
        for (int procDelay : {0, 10, 20}) {
            Receiver r(procDelay);
            const std::int64_t start = r.Put(c.press, 500);
            const std::int64_t release = start + c.press.EndMicros;
            r.TickUntil(release + 1'000'000);
            const std::vector<std::int64_t> raised = r.RaisesOf(c.family->eventId, start);
            const std::string where = std::string(c.family->protocol) + " at ProcDelay " + std::to_string(procDelay);
            ASSERT_GE(raised.size(), 5U) << where;
            EXPECT_LE(raised.front(), start + c.press.FirstFrameEndMicros + kMostLatencyMicros) << where;
            // After each raise and its pause the next frame (or repeat code) is raised.
            const std::int64_t mostGap = kAfterRaiseMicros + c.repeatMicros + 2 * kMostLatencyMicros + 30'000;
            for (std::size_t i = 1; i < raised.size(); ++i) {
                EXPECT_LE(raised[i] - raised[i - 1], mostGap) << where << ", raise " << i;
            }
            EXPECT_GE(raised.back(), release - mostGap) << where << ": raised until the release";
            EXPECT_LE(raised.back(), release + kMostLatencyMicros) << where << ": nothing after it";
            EXPECT_EQ(r.raises.size(), raised.size()) << where;
        }
    }
}

// A NEC repeat code raises the last command again only when it follows a recognised NEC frame
// within the repeat window; otherwise the timing analysis finds no unit in it.
TEST(NecRepeatCode, RepeatsOnlyARecentNecCommand) {
    struct Case {
        const char* name;
        const Family* before;      // the frame sent first, if any
        std::int64_t repeatAfter;  // when the repeat code follows that frame's start
        std::size_t raises;
        std::uint64_t timingMisses;  // the repeat code captured and not taken
    };
    const Case cases[] = {
        {"during the pause after the frame's raise: not seen", &kNec, zent::testing::kNecRepeatMicros, 1, 0},
        {"the first one after the pause", &kNec, 3 * zent::testing::kNecRepeatMicros, 2, 0},
        {"after a NEC frame, beyond the window", &kNec, 700'000, 1, 1},
        {"after a SONY frame", &kSony, 3 * zent::testing::kNecRepeatMicros, 1, 1},
        {"with no frame before it", nullptr, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Receiver r(10);
        KeyPress press;
        if (c.before != nullptr) zent::testing::AddPart(press, 0, RemotePress(*c.before, 0).Parts.front().Durations);
        zent::testing::AddPart(press, c.repeatAfter, zent::testing::NecRepeatCode());
        const std::int64_t start = r.Put(press, 300);
        r.TickUntil(start + press.EndMicros + kSettleMicros);
        EXPECT_EQ(r.raises.size(), c.raises) << c.name;
        for (const auto& [id, at] : r.raises) EXPECT_EQ(id, c.before->eventId) << c.name;
        const host::ReceiveCounters& counted = *r.bench.Control->Counters();
        EXPECT_EQ(counted.Repeats + (c.before ? 1 : 0), c.raises) << c.name;
        EXPECT_EQ(counted.Timing, c.timingMisses) << c.name;
    }
}

}  // namespace
}  // namespace zent::input
