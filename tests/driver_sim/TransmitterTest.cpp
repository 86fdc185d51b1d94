/*
 * Tests what SimKavrin records when it sends, and the functions that turn a recorded Transmission
 * into slot text, durations and pulse/space text. An accepted IRSend adds a record and moves the
 * simulated clock on by the length of the signal; an accepted beep adds a record and leaves the
 * clock alone. Refused calls return 0 and record nothing. Both logs hold at most kSentLogCapacity
 * entries, so transmissions are also numbered from 1, and the numbers still fit after old entries
 * are dropped.
 */
#include <gtest/gtest.h>

#include "zent/sim/SimKavrin.h"

namespace zent::sim {
namespace {

// Packs "0"/"1" slot text into bytes, high bit first, the way a caller hands it to IRSend.
std::string Pack(const std::string& slots) {
    // Rounds up to whole bytes: 36 slots need (36 + 7) / 8 = 5, and the 4 bits left over stay 0,
    // which reads as carrier off.
    std::string bytes((slots.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Slot 9, for example, sets 0x40 in byte 1. The OR works on int, hence the cast back to
        // char.
        if (slots[i] == '1') bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
    }
    return bytes;
}

TEST(IRSend, RecordsExactlyWhatItWasGivenAndTakesItsTime) {
    SimKavrin sim;
    // A clock that is not at 0 shows that StartMicros is the time before the send; the send then
    // ends at 1000 + 8800 = 9800.
    sim.AdvanceMicros(1000);
    const std::string bytes = Pack("1110001011000000") + "\xFF";  // the last byte is not sent
    EXPECT_EQ(sim.IRSend(bytes, 2, 550, 1), 1);
    ASSERT_EQ(sim.Transmissions().size(), 1u);
    const Transmission t = sim.Transmissions()[0];
    EXPECT_EQ(t.Bytes, bytes.substr(0, 2));
    EXPECT_EQ(t.ByteCount, 2);
    EXPECT_EQ(t.SlotMicros, 550);
    EXPECT_EQ(t.Line, 1);
    EXPECT_EQ(t.StartMicros, 1000);
    EXPECT_EQ(sim.NowMicros(), 1000 + 16 * 550);
}

TEST(IRSend, AcceptsTheIRMouseFlagOnEitherLine) {
    SimKavrin sim;
    for (std::int32_t line : {0, 1, 8, 9}) {
        EXPECT_EQ(sim.IRSend("\x80", 1, 100, line), 1) << line;
        EXPECT_EQ(sim.Transmissions().back().Line, line);
    }
}

struct BadSend {
    const char* Name;
    std::string Bytes;
    std::int32_t Count;
    std::int32_t Slot;
    std::int32_t Line;
};

void PrintTo(const BadSend& c, std::ostream* os) { *os << c.Name; }

class IRSendRefuses : public testing::TestWithParam<BadSend> {};

TEST_P(IRSendRefuses, BadArgumentsSendNothingAndTakeNoTime) {
    // A new simulator starts at time 0, so a clock still at 0 proves that the refused send took no
    // time.
    const BadSend& c = GetParam();
    SimKavrin sim;
    EXPECT_EQ(sim.IRSend(c.Bytes, c.Count, c.Slot, c.Line), 0);
    EXPECT_TRUE(sim.Transmissions().empty());
    EXPECT_EQ(sim.NowMicros(), 0);
}

// The last case asks for 8000 slots of 2147483647 microseconds, about 1.7e13 against a limit of
// 600,000,000. That product does not fit in 32 bits, so the length has to be worked out in a wider
// type.
INSTANTIATE_TEST_SUITE_P(
    Table, IRSendRefuses,
    testing::Values(BadSend{"empty", "", 0, 550, 0}, BadSend{"zero_count", "\x80", 0, 550, 0},
                    BadSend{"negative_count", "\x80", -4, 550, 0},
                    BadSend{"count_past_bytes", "\x80\x80", 3, 550, 0},
                    BadSend{"zero_slot", "\x80", 1, 0, 0},
                    BadSend{"negative_slot", "\x80", 1, -550, 0},
                    BadSend{"line_2", "\x80", 1, 550, 2}, BadSend{"line_minus_1", "\x80", 1, 550, -1},
                    BadSend{"line_16", "\x80", 1, 550, 16},
                    BadSend{"longer_than_ten_minutes", std::string(1000, '\x80'), 1000,
                            INT32_MAX, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TransmissionText, SlotsDurationsAndTextRoundTrip) {
    // At 600 microseconds a slot, 111 and 000 give 1800 each, then come 600, 600 and 1200. The 4
    // zeros that end the second byte and the 7 that begin the third join into one space of 11
    // slots, so runs must be counted across byte borders.
    const std::string slots = "0011100010110000" "00000001";
    Transmission t{Pack(slots), 3, 600, 0, 0};
    EXPECT_EQ(SlotText(t), slots);
    const std::vector<std::int32_t> durations = MarkSpaceDurations(t);
    // Leading and trailing carrier-off slots are not part of the signal.
    EXPECT_EQ(durations,
              (std::vector<std::int32_t>{1800, 1800, 600, 600, 1200, 600 * 11, 600}));
    EXPECT_EQ(PulseSpaceText({1800, 1800, 600}), "pulse 1800\nspace 1800\npulse 600\n");
    const ParsedSignal back = ParsePulseSpaceText(PulseSpaceText(durations));
    ASSERT_TRUE(back.Ok) << back.Error;
    EXPECT_EQ(back.Durations, durations);
}

TEST(TransmissionText, NoCarrierGivesNoDurations) {
    EXPECT_TRUE(MarkSpaceDurations(Transmission{std::string(4, '\0'), 4, 550, 0, 0}).empty());
    EXPECT_TRUE(MarkSpaceDurations(Transmission{}).empty());
    EXPECT_EQ(PulseSpaceText({}), "");
}

TEST(TransmissionText, ByteCountBeyondTheBytesIsCutToTheBytes) {
    EXPECT_EQ(SlotText(Transmission{"\xF0", 5, 550, 0, 0}), "11110000");
}

TEST(TransmissionText, ARecordedSendComesBackAsItsSlotText) {
    SimKavrin sim;
    // These 36 slots fill four and a half bytes. A Transmission counts bytes, not slots, so the
    // padding comes back as four more 0 slots.
    const std::string slots = "111111111111111100000000101010001000";
    sim.IRSend(Pack(slots), static_cast<std::int32_t>(Pack(slots).size()), 562, 0);
    EXPECT_EQ(SlotText(sim.Transmissions().at(0)), slots + "0000");
}

TEST(SpeakBeep, RecordsEachBeepInOrderWithoutTakingTime) {
    SimKavrin sim;
    EXPECT_EQ(sim.SpeakBeep(5000, 50), 1);
    EXPECT_EQ(sim.SpeakBeep(2000, 50), 1);
    EXPECT_EQ(sim.SpeakBeep(1000, 500), 1);
    EXPECT_EQ(sim.SpeakBeep(0, 50), 0);
    EXPECT_EQ(sim.SpeakBeep(1000, -1), 0);
    EXPECT_EQ(sim.Beeps(), (std::vector<Beep>{{5000, 50}, {2000, 50}, {1000, 500}}));
    EXPECT_EQ(sim.NowMicros(), 0);
}

// A host that sends for months keeps only the latest transmissions and beeps; the numbers a
// client polls /sim/sent with go on counting across what was dropped.
TEST(IRSend, KeepsTheLatestTransmissionsNumberedFromTheStart) {
    SimKavrin sim;
    const std::string one = Pack("10");
    const std::size_t sends = kSentLogCapacity + 25;
    for (std::size_t i = 0; i < sends; ++i) {
        // Send number i + 1 gets the slot length 100 + i, so the length tells which sends are
        // left: number 26, the oldest kept, has 125.
        ASSERT_EQ(sim.IRSend(one, 1, 100 + static_cast<std::int32_t>(i), 0), 1);
        sim.SpeakBeep(1000 + static_cast<std::int32_t>(i), 1);
    }
    EXPECT_EQ(sim.Transmissions().size(), kSentLogCapacity);
    EXPECT_EQ(sim.Transmissions().front().SlotMicros, 125);  // the first 25 are gone
    EXPECT_EQ(sim.Beeps().size(), kSentLogCapacity);
    EXPECT_EQ(sim.Beeps().back().FrequencyHz, 1000 + static_cast<std::int32_t>(sends) - 1);

    const auto all = sim.TransmissionsAfter(0);
    EXPECT_EQ(all.Total, sends);
    EXPECT_EQ(all.FirstNumber, 26u);
    EXPECT_EQ(all.Entries.size(), kSentLogCapacity);

    // The argument is the last number the caller already has: sends - 2 gives the two entries
    // numbered sends - 1 and sends.
    const auto latest = sim.TransmissionsAfter(sends - 2);
    EXPECT_EQ(latest.FirstNumber, sends - 1);
    ASSERT_EQ(latest.Entries.size(), 2u);
    EXPECT_EQ(latest.Entries[1].SlotMicros, 100 + static_cast<std::int32_t>(sends) - 1);

    const auto none = sim.TransmissionsAfter(sends);
    EXPECT_TRUE(none.Entries.empty());
    EXPECT_EQ(none.Total, sends);
}

TEST(IRSend, NumbersStartAtOneWhenNothingWasDropped) {
    SimKavrin sim;
    EXPECT_TRUE(sim.TransmissionsAfter(0).Entries.empty());
    sim.IRSend(Pack("10"), 1, 500, 0);
    sim.IRSend(Pack("10"), 1, 600, 0);
    const auto after = sim.TransmissionsAfter(1);
    EXPECT_EQ(after.FirstNumber, 2u);
    ASSERT_EQ(after.Entries.size(), 1u);
    EXPECT_EQ(after.Entries[0].SlotMicros, 600);
}

}  // namespace
}  // namespace zent::sim
