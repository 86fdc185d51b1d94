/*
 * Plays the caller's side of the one-byte exchange with the simulated Zonbo interface: SendChr
 * puts a byte out and ReadChr fetches the answer, if there is one. A selection byte comes back
 * less 64, and 'P' brings a code that CheckZone turns into a zone number. Answers need Zonbo mode
 * and an attached interface, so a test that expects one calls SetMode first. Silent and wrong
 * answers can be set up ahead, and the tests check in which order and by which bytes they are used
 * up.
 */
#include <gtest/gtest.h>

#include "zent/sim/SimKavrin.h"

namespace zent::sim {
namespace {

// The selection bytes for zones 1..8: 1, two check bits, 1, zone - 1 in three bits.
constexpr std::uint8_t kSelectionByte[8] = {72, 89, 90, 107, 92, 109, 110, 127};

// What a caller sees for one byte: nullopt when nothing came back.
std::optional<std::uint8_t> Exchange(SimKavrin& sim, std::uint8_t byte) {
    sim.SendChr(std::string(1, static_cast<char>(byte)));
    std::string answer(1, '\0');
    if (sim.ReadChr(answer) == 0) return std::nullopt;
    // A plain char may be signed; the cast keeps an answer above 127 from turning into a negative
    // number.
    return static_cast<std::uint8_t>(answer[0]);
}

// Silence gives 0 and an answer gives whatever CheckZone makes of it, so the tests for no zone
// compare with <= 0 to cover both.
std::int32_t QueryZone(SimKavrin& sim) {
    const std::optional<std::uint8_t> answer = Exchange(sim, 'P');
    return answer ? sim.CheckZone(*answer) : 0;
}

TEST(Zonbo, EchoesEverySelectionByteLessSixtyFour) {
    SimKavrin sim;
    sim.SetMode(driver::kModeZonbo);
    for (std::uint8_t byte : kSelectionByte) {
        // The first byte, 72, comes back as 8 and the last, 127, as 63.
        EXPECT_EQ(Exchange(sim, byte), std::optional<std::uint8_t>(byte - 64)) << int(byte);
    }
    EXPECT_EQ(sim.ZonboBytesSent(),
              std::vector<std::uint8_t>(std::begin(kSelectionByte), std::end(kSelectionByte)));
}

TEST(Zonbo, AnswersPWithTheZoneTheLastCommandCameFrom) {
    SimKavrin sim;
    sim.SetMode(driver::kModeZonbo);
    for (std::int32_t zone = 1; zone <= 8; ++zone) {
        sim.SetZonboReceivedZone(zone);
        EXPECT_EQ(QueryZone(sim), zone);
    }
    sim.SetZonboReceivedZone(0);
    EXPECT_LE(QueryZone(sim), 0);
    sim.SetZonboReceivedZone(12);  // out of range counts as none
    EXPECT_LE(QueryZone(sim), 0);
}

TEST(Zonbo, CheckZoneRefusesWhatIsNoZoneAnswer) {
    SimKavrin sim;
    // The plain numbers 1 and 8 are refused too: CheckZone takes the code the interface sends, not
    // a zone number.
    for (std::int32_t answer : {0, int{'0'}, int{'9'}, int{'P'}, 72, 255, -1, 1, 8}) {
        EXPECT_LE(sim.CheckZone(answer), 0) << answer;
    }
}

TEST(Zonbo, NoAnswerInInfraredModeWhenDetachedOrForUnknownBytes) {
    SimKavrin sim;
    EXPECT_EQ(Exchange(sim, kSelectionByte[0]), std::nullopt);  // mode 1 at start
    sim.SetMode(driver::kModeZonbo);
    // 73 is 1001001 in bits: it names zone 2, whose byte is 1011001, but carries the check bits of
    // zone 1. 128 + 72 is the byte for zone 1 with the top bit set. The whole byte has to match,
    // not just its zone bits.
    for (int unknown : {0, 64, 65, 73, 128 + 72, int{'Q'}}) {
        EXPECT_EQ(Exchange(sim, static_cast<std::uint8_t>(unknown)), std::nullopt) << unknown;
    }
    sim.SetZonboAttached(false);
    EXPECT_EQ(Exchange(sim, kSelectionByte[2]), std::nullopt);
    // A zone is waiting to be reported, yet a detached interface does not answer 'P' either.
    sim.SetZonboReceivedZone(3);
    EXPECT_EQ(QueryZone(sim), 0);
}

TEST(Zonbo, ReadChrReportsNothingWhenNoByteWaits) {
    SimKavrin sim;
    sim.SetMode(driver::kModeZonbo);
    std::string buffer = "x";
    EXPECT_EQ(sim.ReadChr(buffer), 0);
    // With nothing to read the caller's buffer stays as it was, so only the return value tells
    // whether it holds an answer.
    EXPECT_EQ(buffer, "x");
    ASSERT_TRUE(Exchange(sim, kSelectionByte[4]));
    EXPECT_EQ(sim.ReadChr(buffer), 0);  // an answer is read once
    std::string empty;
    EXPECT_EQ(sim.SendChr(empty), 0);
    EXPECT_EQ(sim.ReadChr(empty), 0);
}

struct TriesCase {
    const char* Name;
    std::int32_t Silent;
    std::int32_t Wrong;
    // Per try: 0 silent, 1 wrong answer, 2 right answer.
    std::vector<int> Expected;
};

void PrintTo(const TriesCase& c, std::ostream* os) { *os << c.Name; }

class ZonboTries : public testing::TestWithParam<TriesCase> {};

TEST_P(ZonboTries, SilentThenWrongThenRight) {
    const TriesCase& c = GetParam();
    SimKavrin sim;
    sim.SetMode(driver::kModeZonbo);
    sim.SetZonboSilentFor(c.Silent);
    sim.SetZonboWrongFor(c.Wrong);
    const std::uint8_t byte = kSelectionByte[5];
    // The silent tries are used up before the wrong ones, so 1 and 2 give 0, 1, 1, 2. Negative
    // counts act as 0. The right answer to this byte, 109, is 45.
    for (std::size_t i = 0; i < c.Expected.size(); ++i) {
        const std::optional<std::uint8_t> answer = Exchange(sim, byte);
        const int got = !answer ? 0 : (*answer == byte - 64 ? 2 : 1);
        EXPECT_EQ(got, c.Expected[i]) << "try " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ZonboTries,
                         testing::Values(TriesCase{"none", 0, 0, {2, 2}},
                                         TriesCase{"silent_3", 3, 0, {0, 0, 0, 2}},
                                         TriesCase{"silent_4", 4, 0, {0, 0, 0, 0, 2}},
                                         TriesCase{"wrong_2", 0, 2, {1, 1, 2}},
                                         TriesCase{"both", 1, 2, {0, 1, 1, 2}},
                                         TriesCase{"negative", -3, -1, {2}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Zonbo, WrongAnswerToPNamesNoZone) {
    SimKavrin sim;
    sim.SetMode(driver::kModeZonbo);
    sim.SetZonboReceivedZone(6);
    sim.SetZonboWrongFor(1);
    const std::optional<std::uint8_t> first = Exchange(sim, 'P');
    // A wrong answer still arrives as a byte, unlike silence. It uses up the one wrong try, so the
    // next query finds zone 6.
    ASSERT_TRUE(first);
    EXPECT_LE(sim.CheckZone(*first), 0);
    EXPECT_EQ(QueryZone(sim), 6);
}

TEST(Zonbo, TriesCountOnlyBytesTheInterfaceHears) {
    SimKavrin sim;
    sim.SetZonboSilentFor(1);
    Exchange(sim, kSelectionByte[0]);  // infrared mode: the interface does not hear it
    sim.SetMode(driver::kModeZonbo);
    // The silent try was not spent in infrared mode, so it falls on this byte; the next one is
    // answered with 72 - 64 = 8.
    EXPECT_EQ(Exchange(sim, kSelectionByte[0]), std::nullopt);
    EXPECT_EQ(Exchange(sim, kSelectionByte[0]), std::optional<std::uint8_t>(8));
}

}  // namespace
}  // namespace zent::sim
