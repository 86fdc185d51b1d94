// The modem lines and the transmitter: the calls go through the seam, whose test side records
// them; on a pseudo-terminal the real ioctls answer as such a terminal does.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <fstream>
#include <thread>

#include "TtyBench.h"
#include "zent/driver/SlotPattern.h"

namespace zent::linux_driver {
namespace {

using testing::kPort;
using testing::LineSet;
using testing::TtyBench;

// The levels the transmitter line went through, one per switch.
std::vector<bool> Switches(const std::vector<LineSet>& sets, LineSet::Kind kind, int bit) {
    // Keeps the order of the sets and drops those of the other kind. A break set is on when its
    // value is not zero; a modem line set is on when the given bit is in its value, so the bit
    // plays no part for breaks.
    std::vector<bool> levels;
    for (const LineSet& s : sets) {
        if (s.What != kind) continue;
        levels.push_back(kind == LineSet::Kind::Break ? s.Value != 0 : (s.Value & bit) != 0);
    }
    return levels;
}

TEST(TtyLines, RtsAndDtrSetTheModemLinesAndTxdHoldsABreak) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    EXPECT_EQ(bench.Kavrin.RTS(driver::kOn), 1);
    EXPECT_EQ(bench.Kavrin.DTR(driver::kOn), 1);
    // The mask leaves out the other bits of the word, so the check depends on the two outputs
    // alone.
    EXPECT_EQ(bench.Lines->Bits() & (TIOCM_RTS | TIOCM_DTR), TIOCM_RTS | TIOCM_DTR);
    EXPECT_EQ(bench.Kavrin.RTS(driver::kOff), 1);
    EXPECT_EQ(bench.Lines->Bits() & (TIOCM_RTS | TIOCM_DTR), TIOCM_DTR) << "DTR stays as it was";
    EXPECT_EQ(bench.Kavrin.TXD(driver::kOn), 1);
    EXPECT_EQ(bench.Kavrin.TXD(driver::kOff), 1);
    // TXD shows up as break sets and not as modem line bits: on starts the break, off ends it.
    EXPECT_EQ(Switches(bench.Lines->Sets(), LineSet::Kind::Break, 0), (std::vector<bool>{true, false}));
}

TEST(TtyLines, DcdReadsTheCarrierDetectInput) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    bench.Lines->SetDcd(false);
    EXPECT_EQ(bench.Kavrin.DCD(), 0);
    bench.Lines->SetDcd(true);
    EXPECT_EQ(bench.Kavrin.DCD(), 1);
}

TEST(TtyLines, WithoutAnOpenPortTheLinesAreNotTouched) {
    TtyBench bench;
    EXPECT_EQ(bench.Kavrin.RTS(driver::kOn), 0);
    EXPECT_EQ(bench.Kavrin.TXD(driver::kOn), 0);
    EXPECT_EQ(bench.Kavrin.LastError(), "TXD: no serial port is open");
    // The calls must fail before they reach the seam, so no set is recorded.
    EXPECT_TRUE(bench.Lines->Sets().empty());
}

TEST(TtyLines, ClosingThePortStopsWatchingItsCarrierLine) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    // The watcher may reach its wait some time after OpenCom returns, so the test polls for up to
    // 1000 * 5 ms = 5 s.
    for (int i = 0; i < 1000 && bench.Lines->Waiters() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(bench.Lines->Waiters(), 1) << "the watcher waits in the kernel call";
    EXPECT_EQ(bench.Kavrin.CloseCom(), 1);
    // Checked without polling: by the time CloseCom returns, the watcher must have left its wait.
    EXPECT_EQ(bench.Lines->Waiters(), 0);
    EXPECT_EQ(bench.Kavrin.PortInUse(), 0);
    EXPECT_EQ(bench.Kavrin.CloseCom(), 0) << "nothing left to release";
}

TEST(TtyLines, TheLastOpenedPortIsInUse) {
    testing::Pty second;
    auto lines = std::make_shared<testing::FakeLines>();
    testing::Pty first;
    TtyKavrin kavrin(PortMap{{{1, first.SlaveName()}, {2, second.SlaveName()}, {3, "/nonexistent/ttyZ"}}}, {},
                     testing::LinesFactory(lines));
    ASSERT_EQ(kavrin.OpenCom(1), 1);
    ASSERT_EQ(kavrin.OpenCom(2), 1);
    EXPECT_EQ(kavrin.PortInUse(), 2);
    // JustOpenCom only tells whether a port can be opened; unlike OpenCom it does not make that
    // port the one in use.
    EXPECT_EQ(kavrin.JustOpenCom(1), 1) << "COM 1 exists";
    EXPECT_EQ(kavrin.PortInUse(), 2) << "and the scan leaves the port in use alone";
    EXPECT_EQ(kavrin.JustOpenCom(3), 0) << "no such device";
}

// The line is the last argument of IRSend; the kind and the bit say which recorded sets must then
// show the slots.
struct SendCase {
    const char* name;
    std::int32_t line;
    LineSet::Kind kind;
    int bit;
};

class TtySend : public ::testing::TestWithParam<SendCase> {};

TEST_P(TtySend, SwitchesTheTransmitterLineAtEachChangeOfTheSlots) {
    const SendCase& c = GetParam();
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    ASSERT_EQ(bench.Kavrin.RTS(driver::kOn), 1);
    // The RTS call above has already recorded a set; this count lets the test cut off what came
    // before the send.
    const std::size_t before = bench.Lines->Sets().size();
    // Slots run from the highest bit of each byte down, so 0xF0 is four slots on, then four off.
    const std::string slots = "\xF0\x0F\x55";  // 11110000 00001111 01010101
    ASSERT_EQ(bench.Kavrin.IRSend(slots, 3, 100, c.line), 1) << bench.Kavrin.LastError();
    // On at slot 0, off at 4, on at 12, off at 16, then on/off four times; off at the end.
    std::vector<bool> expected = {true, false, true, false};
    // The last byte starts with an off slot, then is on at 17, 19, 21 and 23. With the four
    // switches above that makes 12, the last one after the final slot.
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), {true, false});
    std::vector<LineSet> sets = bench.Lines->Sets();
    sets.erase(sets.begin(), sets.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(Switches(sets, c.kind, c.bit), expected);
    EXPECT_EQ(bench.Kavrin.LastSendTiming().Switches, static_cast<std::int64_t>(expected.size()));
    // DTR shares its word with RTS, so a DTR switch must write the RTS bit back as it was.
    for (const LineSet& s : sets) {
        if (s.What == LineSet::Kind::Lines) {
            EXPECT_NE(s.Value & TIOCM_RTS, 0) << "RTS kept on";
        }
    }
}

// 0 and 1 choose DTR or a break on TXD; adding the flag 8 leaves that choice as it is, so 8 acts
// like 0 and 9 like 1.
INSTANTIATE_TEST_SUITE_P(Lines, TtySend,
                         ::testing::Values(SendCase{"Dtr", 0, LineSet::Kind::Lines, TIOCM_DTR},
                                           SendCase{"Txd", 1, LineSet::Kind::Break, 0},
                                           SendCase{"DtrWithIrMouseFlag", 8, LineSet::Kind::Lines, TIOCM_DTR},
                                           SendCase{"TxdWithIrMouseFlag", 9, LineSet::Kind::Break, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TtySendRefused, BadArgumentsSendNothing) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    const std::string slots = "\xFF\xFF";
    // In turn: no bytes, more bytes than the string holds, a zero third argument, then line
    // numbers that are neither 0 nor 1, with or without the flag 8 (10 is 8 + 2).
    EXPECT_EQ(bench.Kavrin.IRSend(slots, 0, 100, 0), 0);
    EXPECT_EQ(bench.Kavrin.IRSend(slots, 3, 100, 0), 0);
    EXPECT_EQ(bench.Kavrin.IRSend(slots, 2, 0, 0), 0);
    EXPECT_EQ(bench.Kavrin.IRSend(slots, 2, 100, 2), 0);
    EXPECT_EQ(bench.Kavrin.IRSend(slots, 2, 100, 7), 0);
    EXPECT_EQ(bench.Kavrin.IRSend(slots, 2, 100, 10), 0);
    EXPECT_TRUE(bench.Lines->Sets().empty());
}

TEST(TtySendRefused, SilentSlotsSwitchNothing) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    // Silence is a valid send and returns 1. The line never went on, so not even a closing off is
    // recorded.
    EXPECT_EQ(bench.Kavrin.IRSend(std::string(2, '\0'), 2, 100, 0), 1);
    EXPECT_TRUE(bench.Lines->Sets().empty());
}

TEST(TtySendRefused, ALineThatCannotBeSwitchedStopsTheSendWithAReason) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    bench.Lines->FailLinesWith(EIO);
    EXPECT_EQ(bench.Kavrin.IRSend("\xF0", 1, 100, 1), 0);
    EXPECT_NE(bench.Kavrin.LastError().find("transmitter line cannot be switched: Input/output error"),
              std::string::npos)
        << bench.Kavrin.LastError();
}

// The real ioctls on a pseudo-terminal: it has no modem lines, but takes a break.
TEST(TtyRealLines, APseudoTerminalRefusesModemLinesAndTakesABreak) {
    testing::Pty terminal;
    // Without a lines factory the driver uses the real ioctls instead of the fake lines.
    TtyKavrin kavrin(PortMap{{{kPort, terminal.SlaveName()}}});
    ASSERT_EQ(kavrin.OpenCom(kPort), 1) << "the data lines serve the Zonbo exchange";
    EXPECT_EQ(kavrin.DTR(driver::kOn), 0);
    EXPECT_NE(kavrin.LastError().find("DTR cannot be set: Inappropriate ioctl for device"), std::string::npos)
        << kavrin.LastError();
    EXPECT_EQ(kavrin.TXD(driver::kOn), 1) << kavrin.LastError();
    EXPECT_EQ(kavrin.TXD(driver::kOff), 1);
    // 0xCC is 11001100: on at slot 0, off at 2, on at 4, off at 6. It ends silent, so four
    // switches are enough.
    EXPECT_EQ(kavrin.IRSend("\xCC", 1, 200, 1), 1) << kavrin.LastError();
    EXPECT_EQ(kavrin.LastSendTiming().Switches, 4);
    std::string buffer(1000, '\0');
    // A capture needs the carrier-detect line, which this terminal lacks, so the record gives
    // nothing and names that as the reason.
    EXPECT_EQ(kavrin.IRRecord(buffer, 10, 1000), 0);
    EXPECT_NE(kavrin.LastError().find("has no modem lines"), std::string::npos) << kavrin.LastError();
}

}  // namespace
}  // namespace zent::linux_driver
