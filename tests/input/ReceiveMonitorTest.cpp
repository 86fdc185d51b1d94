// The receive monitor end to end: a remote's command put into the simulated air while the
// host has monitoring on, Timer1 ticked by hand, and what the host is raised.
#include <gtest/gtest.h>

#include "InputBench.h"

namespace zent::input {
namespace {

using testing::InputBench;
using testing::Mapping;
using testing::QuietKeys;
using testing::TestConfig;
using Raised = testing::RecordingHost::Raised;

// NEC words of 32 bits in which the second and fourth bytes are complements of the first and
// third: 00010000 is followed by 11101111 here, 01000000 by 10111111 in the next one.
constexpr const char* kNecPower = "00000000111111110001000011101111";
constexpr const char* kNecVolUp = "00000000111111110100000010111111";
// Fourteen bits, the third of them the toggle that a remote flips from press to press.
constexpr const char* kRc5Standby = "11000101001100";

// The values are strings because they go into the configuration text as written. What isn't passed
// keeps its QuietKeys setting, so a test names just the keys it turns on.
fixture::GeneralKeys Keys(const char* beepOn, const char* zonbo, const char* itype = "0") {
    fixture::GeneralKeys keys = QuietKeys();
    keys.beepOn = beepOn;
    keys.zonbo = zonbo;
    keys.itype = itype;
    return keys;
}

class ReceiveMonitorTest : public ::testing::Test {
protected:
    // Configuration and rows are in place before Start, the order kept throughout these tests.
    // Tests that walk through a table build an InputBench per case instead, so no counter, beep or
    // stored row carries over from one case to the next.
    void StartWith(const fixture::GeneralKeys& keys, const std::vector<events::clsZentEvent>& rows) {
        bench.WriteConfig(TestConfig(keys));
        for (const auto& row : rows) bench.StoreEvent(row);
        bench.Start();
    }

    InputBench bench;
};

// Six rows, two raises: row 2 names another command, row 3 is deactivated, row 5 differs in case
// alone and row 6 has the same command name under another protocol. The reference must match
// exactly, protocol included.
TEST_F(ReceiveMonitorTest, EveryActivatedRowOfTheCommandIsRaisedInListOrder) {
    StartWith(Keys("0", "0"), {Mapping("1", "NEC&Power"), Mapping("2", "NEC&VolUp"),
                               Mapping("3", "NEC&Power", false), Mapping("4", "NEC&Power"),
                               Mapping("5", "nec&power"), Mapping("6", "SONY&Power")});
    bench.Press("NEC", kNecPower);
    // Read after the press is queued and before the first tick, so the difference taken below
    // covers the capture and both pauses: at 0.2 s a raise, at least 400,000 us.
    const std::int64_t before = bench.Sim.NowMicros();
    ASSERT_TRUE(bench.TickUntilCapture());
    EXPECT_EQ(bench.Host.Events,
              (std::vector<Raised>{{"1", "NEC&Power"}, {"4", "NEC&Power"}}));
    // One event object for the tick, and the driver's 0.2 s pause after each raise.
    ASSERT_EQ(bench.Host.EventObjects.size(), 2u);
    EXPECT_EQ(bench.Host.EventObjects[0], bench.Host.EventObjects[1]);
    EXPECT_GE(bench.Sim.NowMicros() - before, 2 * kAfterRaiseMicros);
    EXPECT_TRUE(bench.Timer1().Enabled());
    // Runs out what is left of the transmission, so that a second capture of the same press would
    // show up as extra events.
    bench.TickThroughSignal();
    EXPECT_EQ(bench.Host.Events.size(), 2u) << "one press, one capture";
}

// Beeps are switched on here so that an empty beep list proves something: a capture would sound
// 5000 Hz.
TEST_F(ReceiveMonitorTest, AnIdleLineIsNotCaptured) {
    StartWith(Keys("1", "0"), {Mapping("1", "NEC&Power")});
    // Start-up may have touched the lines, and the log must hold the idle ticks alone. A tick that
    // captures also logs RTS, as the line test further down expects, so a log of nothing but DCD
    // means that no capture began.
    bench.Sim.ClearLineLog();
    for (int i = 0; i < 20; ++i) bench.TickOnce();
    for (const sim::LineCall& call : bench.Sim.LineLog()) EXPECT_EQ(call.Name, "DCD");
    EXPECT_TRUE(bench.Sim.Beeps().empty());
    EXPECT_TRUE(bench.Timer1().Enabled());
    EXPECT_EQ(bench.Timer1().Interval(), 2);
}

// Row 1 asks for zone 3 while the interface would report 5. With the interface off the zone isn't
// compared, so both rows are raised.
TEST_F(ReceiveMonitorTest, ZonesWithTheZonboInterfaceOff) {
    StartWith(Keys("0", "0"), {Mapping("1", "NEC&Power", true, 3), Mapping("2", "NEC&Power")});
    bench.Sim.SetZonboReceivedZone(5);
    bench.Press("NEC", kNecPower);
    ASSERT_TRUE(bench.TickUntilCapture());
    EXPECT_EQ(bench.Host.Events, (std::vector<Raised>{{"1", "NEC&Power"}, {"2", "NEC&Power"}}));
    EXPECT_TRUE(bench.Sim.ZonboBytesSent().empty()) << "the interface is never asked";
}

TEST_F(ReceiveMonitorTest, ZonesWithTheZonboInterfaceOn) {
    struct Case {
        std::int32_t received;  // what the interface reports, 0 = nothing
        std::vector<Raised> raised;
    };
    // Row 1 wants zone 3 and row 2 has zone 0. Received 3 matches row 1 and the scan goes on to
    // row 2; received 2 fails at row 1, so row 2 is never reached although it names no zone.
    const Case cases[] = {
        {3, {{"1", "NEC&Power"}, {"2", "NEC&Power"}}},
        // the first matching row's zone differs: the scan ends, the row of zone 0 included
        {2, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        InputBench b;
        b.WriteConfig(TestConfig(Keys("1", "1")));
        b.StoreEvent(Mapping("1", "NEC&Power", true, 3));
        b.StoreEvent(Mapping("2", "NEC&Power"));
        b.Start();
        // Checked before the press, because the query made during the capturing tick leaves the
        // driver in another mode, as asserted below.
        EXPECT_EQ(b.Sim.Mode(), driver::kModeZonbo) << "start-up puts the driver in mode 2";
        b.Sim.SetZonboReceivedZone(c.received);
        b.Press("NEC", kNecPower);
        ASSERT_TRUE(b.TickUntilCapture());
        EXPECT_EQ(b.Host.Events, c.raised) << "zone " << c.received;
        // One byte is sent per try. An answer to the first try ends the asking, and with received
        // 3 that single byte serves a scan that raises two rows.
        const std::vector<std::uint8_t> asked = b.Sim.ZonboBytesSent();
        EXPECT_EQ(asked.size(), c.received == 0 ? 4u : 1u) << "four tries without an answer";
        EXPECT_EQ(b.Sim.Mode(), driver::kModeInfrared) << "QueryZone ends in mode 1";
        // A stopped scan gives no beep of its own: only the capture's.
        const std::vector<std::int32_t> beeps =
            c.raised.empty() ? std::vector<std::int32_t>{5000}
                             : std::vector<std::int32_t>{5000, 1000, 1000};
        EXPECT_EQ(b.BeepFrequencies(), beeps) << "zone " << c.received;
    }
}

// Each signal is built to fail at a different stage of the decoding, apart from the first, which
// passes them all. A pointer to member names the counter that should move.
TEST_F(ReceiveMonitorTest, EachCaptureIsCountedByWhatCameOfIt) {
    using Counted = std::uint64_t host::ReceiveCounters::*;
    struct Case {
        const char* name;
        const char* protocol;  // sent as the transmitter sends it; null: the durations below
        const char* bits;
        std::vector<std::int32_t> durations;
        Counted counted;
    };
    // The unstored NEC code is well formed, so it fails at the lookup and not earlier. Fourteen
    // bits is none of the SONY lengths 12, 15 and 20. The 59 equal durations start and end with a
    // mark, 30 marks and 29 spaces of 550 us, which leaves no difference in length to read bits
    // from.
    const Case cases[] = {
        {"a stored command", "NEC", kNecPower, {}, &host::ReceiveCounters::Recognised},
        {"a code not stored", "NEC", "00000000111111110000000011111111", {}, &host::ReceiveCounters::NotStored},
        {"a SONY frame of 14 bits", "SONY", "10101001000010", {}, &host::ReceiveCounters::Bits},
        {"constant marks and spaces", nullptr, "", std::vector<std::int32_t>(59, 550), &host::ReceiveCounters::Family},
        {"one long mark", nullptr, "", {60'000}, &host::ReceiveCounters::Timing},
    };
    for (const Case& c : cases) {
        InputBench b;
        b.WriteConfig(TestConfig(Keys("0", "0")));
        b.StoreEvent(Mapping("1", "NEC&Power"));
        b.Start();
        if (c.protocol != nullptr) {
            b.Press(c.protocol, c.bits);
        } else {
            ASSERT_TRUE(b.Sim.PutSignal(c.durations, b.Sim.NowMicros() + 700).Ok);
        }
        ASSERT_TRUE(b.TickUntilCapture()) << c.name;
        const host::ReceiveCounters& counted = *b.Control->Counters();
        EXPECT_EQ(counted.Captures, 1U) << c.name;
        EXPECT_EQ(counted.*c.counted, 1U) << c.name;
        // Together with the check above, a sum of 1 proves that the other seven counters stayed at
        // zero. Zone isn't part of the sum because a zone mismatch is counted on top of
        // Recognised, not in place of it. A new reason that excludes the others belongs in this
        // sum.
        const std::uint64_t total = counted.Recognised + counted.Idle + counted.Short + counted.Timing +
                                    counted.Family + counted.Frame + counted.Bits + counted.NotStored;
        EXPECT_EQ(total, 1U) << c.name << ": one reason only";
    }
}

// A host that says when its own transmitter was on the air (driver time).
class TransmittingHost : public host::IReceivedCommandSink {
public:
    std::int64_t TransmittingUntil = 0;
    std::vector<host::ReceivedCommand> Seen;
    // The limit is inclusive: a capture called exactly at TransmittingUntil is still an echo. Both
    // values must be on the simulated driver's clock, which is why the test sets the limit from
    // Sim.NowMicros().
    bool IsEcho(const host::CaptureSpan& heard) override { return heard.CalledMicros <= TransmittingUntil; }
    // Stores commands by value so that they can be examined after the tick. Echoes and unknown
    // codes arrive here too, so a sink has to look at Echo and Known before it acts on a command.
    void CommandReceived(const host::ReceivedCommand& command) override { Seen.push_back(command); }
};

TEST_F(ReceiveMonitorTest, AnEchoStoredOrNotRaisesNothingAndIsNotTakenAsTheLastCommand) {
    TransmittingHost transmitter;
    // Set before StartWith, which starts the control.
    bench.Received = &transmitter;
    StartWith(Keys("0", "0"), {Mapping("1", "NEC&Power")});
    // One second ahead, long enough to cover both presses and the repeat code between them.
    transmitter.TransmittingUntil = bench.Sim.NowMicros() + 1'000'000;
    bench.Press("NEC", kNecPower);
    ASSERT_TRUE(bench.TickUntilCapture());
    // A NEC repeat code after it repeats no command: the echo was none of the remote's.
    ASSERT_TRUE(bench.Sim.PutSignal({9000, 2250, 560}, bench.Sim.NowMicros() + 40'000).Ok);
    // The repeat code ends 40,000 + 9000 + 2250 + 560 = 51,810 us from now; 40 ticks of 2 ms span
    // at least 80 ms and so run past it.
    for (int i = 0; i < 40; ++i) bench.TickOnce();
    // A code that is not stored, heard while transmitting, is an echo as well.
    bench.Press("NEC", "00000000111111110000000011111111");
    ASSERT_TRUE(bench.TickUntilCapture());
    EXPECT_TRUE(bench.Host.Events.empty());
    // A reference to the live counters, not a snapshot: the check of Recognised at the end of the
    // test reads the new value through it.
    const host::ReceiveCounters& counted = *bench.Control->Counters();
    // The third capture is the repeat code. With no command to repeat it counts neither as an echo
    // nor as a repeat, and the sink isn't told of it, hence two entries in Seen.
    EXPECT_EQ(counted.Captures, 3U);
    EXPECT_EQ(counted.Echoes, 2U);
    EXPECT_EQ(counted.Recognised, 0U);
    EXPECT_EQ(counted.Repeats, 0U);
    EXPECT_EQ(counted.NotStored, 0U);
    ASSERT_EQ(transmitter.Seen.size(), 2u);
    EXPECT_TRUE(transmitter.Seen[0].Echo);
    // An echo is still looked up and named, yet it doesn't count as Recognised and no row is
    // raised for it.
    EXPECT_EQ(transmitter.Seen[0].Command, "Power");
    EXPECT_TRUE(transmitter.Seen[1].Echo);
    EXPECT_FALSE(transmitter.Seen[1].Known);

    // The same key pressed once the transmitter is quiet: raised, a new press.
    transmitter.TransmittingUntil = bench.Sim.NowMicros();
    bench.Press("NEC", kNecPower, 100'000);
    ASSERT_TRUE(bench.TickUntilRaised());
    EXPECT_EQ(bench.Host.Events, (std::vector<Raised>{{"1", "NEC&Power"}}));
    ASSERT_EQ(transmitter.Seen.size(), 3u);
    EXPECT_FALSE(transmitter.Seen[2].Echo);
    // Zero although the same command was decoded before: an echo must not make the next real press
    // look like a repetition.
    EXPECT_EQ(transmitter.Seen[2].Repeat, 0U);
    EXPECT_EQ(counted.Recognised, 1U);
}

// The command is decoded and counted as Recognised first; the zone is compared later, during the
// scan of the rows, so both counters move.
TEST_F(ReceiveMonitorTest, AZoneThatStopsTheScanIsCounted) {
    StartWith(Keys("0", "1"), {Mapping("1", "NEC&Power", true, 3)});
    bench.Sim.SetZonboReceivedZone(2);
    bench.Press("NEC", kNecPower);
    ASSERT_TRUE(bench.TickUntilCapture());
    EXPECT_TRUE(bench.Host.Events.empty());
    EXPECT_EQ(bench.Control->Counters()->Recognised, 1U);
    EXPECT_EQ(bench.Control->Counters()->Zone, 1U);
}

// A pulse-width section holding one command of its own length.
std::string SonySection(const std::string& general, const std::string& remotes, const std::string& code) {
    // The patterns are in slots of SENDPLS length, 1 for mark and 0 for space: the lead-in 1111 is
    // 4 x 550 = 2200 us, a zero bit is 550 us of space and 550 of mark, a one bit 550 of space and
    // 1100 of mark. The code decides the frame length under test.
    return general + "[SONYLONG]\r\n# long frames\r\nGPROTO=1\r\nSENDPLS=550\r\nREPEAT=40\r\n"
                     "BITG= 1111\r\nBIT0= 01\r\nBIT1= 011\r\nGREPEAT=1\r\n\r\nG" + code + ",Power\r\n" + remotes;
}

// The mapped row names the command under the very section that holds it, so silence comes from
// where the code is stored or how long it is, not from a missing row.
TEST_F(ReceiveMonitorTest, CodesTheMonitorIgnores) {
    struct Case {
        const char* why;
        std::string config;
        const char* protocol;  // as the remote sends
        std::string bits;
        const char* reference;  // the row that names the command
    };
    const std::string general = fixture::GeneralSection(Keys("1", "0"));
    const std::string remotes = engine::testing::TestProtocolSections();
    // In the first case "[Head]", its line end and the G take 9 characters, so the 32 bits end at
    // character 41, well inside the first 100. The [NEC] section is written out by hand with one
    // other code, which leaves [Head] as the sole place holding VolUp's bits.
    const Case cases[] = {
        {"stored only in the first 100 characters",
         std::string("[Head]\r\nG") + kNecVolUp + ",VolUp\r\n" + general +
             "[NEC]\r\n# NEC\r\nGPROTO=0\r\nSENDPLS=550\r\nREPEAT=50\r\n"
             "BITG= 111111111111111100000000\r\nBIT0= 10\r\nBIT1= 1000\r\nGREPEAT=1\r\n\r\n"
             "G10,Other\r\n[END]\r\n",
         "NEC", kNecVolUp, "Head&VolUp"},
        {"stored in [General]", general + "G" + kNecVolUp + ",VolUp\r\n" + remotes, "NEC",
         kNecVolUp, "General&VolUp"},
        {"a SONY frame of 14 bits", SonySection(general, remotes, "10101001000010"), "SONY", "10101001000010", "SONYLONG&Power"},
    };
    for (const Case& c : cases) {
        InputBench b;
        b.WriteConfig(c.config);
        b.StoreEvent(Mapping("1", c.reference));
        b.Start();
        b.Press(c.protocol, c.bits);
        ASSERT_TRUE(b.TickUntilCapture()) << c.why;
        b.TickThroughSignal();
        EXPECT_TRUE(b.Host.Events.empty()) << c.why;
        // The leading 5000 Hz beep shows that the signal was captured and then dropped, not
        // missed. The assertion also keeps front() off an empty vector.
        ASSERT_FALSE(b.BeepFrequencies().empty()) << c.why;
        EXPECT_EQ(b.BeepFrequencies().front(), 5000) << c.why;
    }
}

// SONY's 15- and 20-bit frames (disc players, receivers) raise their stored command.
TEST_F(ReceiveMonitorTest, SonyFramesOf15And20BitsRaiseTheirStoredCommand) {
    const std::string general = fixture::GeneralSection(Keys("1", "0"));
    const std::string remotes = engine::testing::TestProtocolSections();
    // Both codes open with the same twelve bits as the 14-bit frame ignored above, so the length
    // of the frame makes the difference here.
    for (const std::string code : {"101010010000101", "10101001000010011010"}) {
        InputBench b;
        b.WriteConfig(SonySection(general, remotes, code));
        b.StoreEvent(Mapping("1", "SONYLONG&Power"));
        b.Start();
        b.Press("SONY", code);
        ASSERT_TRUE(b.TickUntilCapture()) << code;
        b.TickThroughSignal();
        // Counted after the whole signal has passed: the repetitions within one press must not
        // raise the command again.
        ASSERT_EQ(b.Host.Events.size(), 1U) << code;
        EXPECT_EQ(b.Control->Counters()->Recognised, 1U) << code;
    }
}

TEST_F(ReceiveMonitorTest, Rc5RaisesTheSameEventsWhateverToggle) {
    StartWith(Keys("0", "0"), {Mapping("7", "RC5&Standby")});
    for (int press = 0; press < 2; ++press) {  // the remote flips the toggle at every press
        // Emptied per press so that the comparison below sees this press alone.
        bench.Host.Events.clear();
        bench.Press("RC5", kRc5Standby);
        ASSERT_TRUE(bench.TickUntilRaised()) << press;
        EXPECT_EQ(bench.Host.Events, (std::vector<Raised>{{"7", "RC5&Standby"}})) << press;
        bench.TickThroughSignal();
        // Takes the first press out of the air, so the second round can't be satisfied by what
        // remains of it.
        bench.Sim.ClearAir();
    }
}

TEST_F(ReceiveMonitorTest, BeepPatterns) {
    struct Case {
        const char* why;
        std::vector<events::clsZentEvent> rows;
        std::string bits;  // NEC
        std::vector<std::int32_t> beeps;
    };
    // The second beep tells the outcomes apart: none when nothing was decoded, 5000 again when a
    // command was decoded but no activated row names it, and 1000 per raise otherwise. A
    // deactivated row counts as no row.
    const Case cases[] = {
        {"a capture that leads to nothing", {Mapping("1", "NEC&Power")}, "0000000011110000", {5000}},
        {"a decoded command no activated row names",
         {Mapping("1", "NEC&Power", false), Mapping("2", "NEC&VolUp")}, kNecPower, {5000, 5000}},
        {"two raised events", {Mapping("1", "NEC&Power"), Mapping("2", "NEC&Power")}, kNecPower,
         {5000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        InputBench b;
        b.WriteConfig(TestConfig(Keys("1", "0")));
        for (const auto& row : c.rows) b.StoreEvent(row);
        b.Start();
        b.Press("NEC", c.bits);
        ASSERT_TRUE(b.TickUntilCapture()) << c.why;
        EXPECT_EQ(b.BeepFrequencies(), c.beeps) << c.why;
        for (const sim::Beep& beep : b.Sim.Beeps()) EXPECT_EQ(beep.DurationMs, 50);
    }
}

TEST_F(ReceiveMonitorTest, TheIRMouseReceiverSetsItsLinesBeforeTheCapture) {
    struct Case {
        const char* itype;
        sim::ReceiverKind kind;
        std::vector<sim::LineCall> lines;
    };
    // The logs are compared whole, so order matters: ITYPE 9 must set TXD after the DCD reading
    // and before RTS. The DCD reading that starts a capture also differs, 0 for the standard
    // receiver and 1 for the mouse type.
    const Case cases[] = {
        {"0", sim::ReceiverKind::StandardDcd, {{"DCD", 0}, {"RTS", -1}}},
        {"9", sim::ReceiverKind::IrMouse, {{"DCD", 1}, {"TXD", 0}, {"RTS", -1}}},
    };
    for (const Case& c : cases) {
        InputBench b;
        b.Sim.SetReceiverKind(c.kind);
        b.WriteConfig(TestConfig(Keys("0", "0", c.itype)));
        b.StoreEvent(Mapping("1", "NEC&Power"));
        b.Start();
        b.Press("NEC", kNecPower);
        // The ticks before the signal arrives read the idle line.
        while (b.Sim.CarrierAt(b.Sim.NowMicros()) == false) b.TickOnce();
        // The clock now stands where the carrier is on, so the next tick is the capturing one, and
        // clearing here leaves the log with that tick's calls alone.
        b.Sim.ClearLineLog();
        b.Ui.TickAll();
        EXPECT_EQ(b.Sim.LineLog(), c.lines) << "ITYPE= " << c.itype;
        EXPECT_EQ(b.Host.Events.size(), 1u) << "ITYPE= " << c.itype;
    }
}

TEST_F(ReceiveMonitorTest, AHeldKeyIsRaisedAgainOnALaterTick) {
    StartWith(Keys("0", "0"), {Mapping("1", "NEC&Power")});
    // A capture that starts in one leader ends in the gap after the next frame.
    bench.Hold("NEC", kNecPower, 150000, 8);
    bench.TickThroughSignal();
    // A lower bound, not a count: frames sent during the 0.2 s pause after a raise go unheard, so
    // the number of raises depends on how the frames fall around the pauses.
    EXPECT_GE(bench.Host.Events.size(), 2u);
    for (const Raised& raised : bench.Host.Events) EXPECT_EQ(raised, (Raised{"1", "NEC&Power"}));
}

TEST_F(ReceiveMonitorTest, StoppedFromInsideTheHostsHandlerTheTickStillEndsEnabled) {
    StartWith(Keys("0", "0"), {Mapping("1", "NEC&Power"), Mapping("2", "NEC&Power")});
    // Runs inside the tick, in the middle of the scan, and again for the second row, so stopping
    // twice must do no harm.
    bench.Host.OnEvent = [this](host::HalvaneEvent&) { bench.Control->InputStopMonitoring(); };
    bench.Press("NEC", kNecPower);
    ASSERT_TRUE(bench.TickUntilCapture());
    EXPECT_EQ(bench.Host.Events.size(), 2u) << "the scan goes on";
    EXPECT_FALSE(bench.Control->InputMonitoring());
    // The timer and the monitoring state part here, so whether monitoring is on has to be read
    // from InputMonitoring, not from Timer1.
    EXPECT_TRUE(bench.Timer1().Enabled()) << "the tick enables its timer on every exit";
    EXPECT_EQ(bench.Ui.RunningTimers().size(), 1u);
    EXPECT_EQ(bench.Control->StatusPanel().RcvActivated.Caption(), "NO");
}

// Rows 2 and 3 would match as well, but they vanish while row 1 is being raised. The scan has to
// look at the current list as it advances; going by a copy or a count taken at its start would
// raise deleted rows or run past the end.
TEST_F(ReceiveMonitorTest, RowsDeletedByTheHostsHandlerEndTheScan) {
    StartWith(Keys("1", "0"), {Mapping("1", "NEC&Power"), Mapping("2", "NEC&Power"),
                               Mapping("3", "NEC&Power")});
    bench.Host.OnEvent = [this](host::HalvaneEvent&) {
        for (const char* id : {"2", "3"}) {
            host::HalvaneEvent gone;
            // The id alone is filled in; that is enough to find the row to delete.
            gone.EventID = id;
            bench.Control->InputDeleteEvent(gone);
        }
    };
    bench.Press("NEC", kNecPower);
    ASSERT_TRUE(bench.TickUntilCapture());
    EXPECT_EQ(bench.Host.Events, (std::vector<Raised>{{"1", "NEC&Power"}}));
    // One raise, one 1000 Hz beep: a scan cut short by deletion sounds nothing more.
    EXPECT_EQ(bench.BeepFrequencies(), (std::vector<std::int32_t>{5000, 1000}));
    EXPECT_TRUE(bench.Timer1().Enabled());
}

}  // namespace
}  // namespace zent::input
