// The monitor's search for a decoded code among the stored commands.
#include <gtest/gtest.h>

#include "zent/input/ReceivedCommand.h"

namespace zent::input {
namespace {

// Joins small configuration texts in memory and checks which section and command name
// FindReceivedCommand gives for a string of received bits, or that it gives nothing. Most tests
// search general settings, one protocol section and a closing section; CommaAt instead sets a
// single command at an exact distance from the start. A command whose comma lies within the first
// 100 characters must not be found.
const std::string kGeneral =
    "[General]\r\nCOMPORT= 1\r\nPROTOCOL= 0\r\nPROCDELAY= 10\r\nITYPE= 0\r\nBEEPON= 0\r\n"
    "ZONBO= 0\r\n";
// Short's 16 digits also begin the Power code stored before it, so a match has to reach the comma.
// The space after Power must not appear in the result.
const std::string kNec =
    "[NEC]\r\n# NEC TV [living room]\r\nGPROTO=0\r\nSENDPLS=550\r\nREPEAT=50\r\n"
    "BITG= 111111111111111100000000\r\nBIT0= 10\r\nBIT1= 1000\r\nGREPEAT=1\r\n\r\n"
    "G00000000111111110001000011101111, Power \r\n"
    "G0000000011111111,Short\r\n"
    "G0101010101010,\r\n";
const std::string kEnd = "[Template]\r\nG10,EMPTY\r\n[END]\r\n";

// A section whose only command line has its ',' at the 1-based position given.
std::string CommaAt(int position) {
    const std::string head = "[P]\r\n#";
    const std::string line = "G0110,Cmd\r\n";
    // The padding, "\r\n" and "G0110" come before the comma.
    const int padding = position - 1 - static_cast<int>(head.size()) - 2 - 5;
    // For position 100 the padding is 100 - 1 - 6 - 2 - 5 = 86. A position below 14 would make it
    // negative, and the cast would turn that into a huge length.
    return head + std::string(static_cast<std::size_t>(padding), 'x') + "\r\n" + line + kEnd;
}

TEST(ReceivedCommandTest, FindsTheWholeStoredCodeAndNamesItsSection) {
    const std::string config = kGeneral + kNec + kEnd;
    const auto found = FindReceivedCommand(config, "00000000111111110001000011101111");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Protocol, "NEC");
    EXPECT_EQ(found->Command, "Power");
    EXPECT_EQ(found->Reference(), "NEC&Power");
}

TEST(ReceivedCommandTest, CodesThatGiveNothing) {
    const std::string config = kGeneral + kNec + kEnd;
    struct Case {
        const char* why;
        std::string config;
        std::string code;
    };
    // The headerless case has its comma at 120 + 2 + 5 + 1 = 128, so the 100-character limit
    // cannot be what rejects it.
    const Case cases[] = {
        {"not stored", config, "1111000011110000"},
        {"only the start of a longer stored code", config, "0000000011111111000100001110"},
        {"empty command name", config, "0101010101010"},
        {"empty code", config, ""},
        {"stored in [General]", kGeneral + "G1100110011001,Power\r\n" + kNec + kEnd,
         "1100110011001"},
        {"stored within the first 100 characters",
         "[Early]\r\nG1100110011001,Power\r\n" + kGeneral + kNec + kEnd, "1100110011001"},
        {"comma at position 100", CommaAt(100), "0110"},
        {"no section header before it", std::string(120, ' ') + "\r\nG0110,Cmd\r\n", "0110"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(FindReceivedCommand(c.config, c.code).has_value()) << c.why;
}

TEST(ReceivedCommandTest, AFirstLineJustPastTheHeadIsFound) {
    const auto found = FindReceivedCommand(CommaAt(101), "0110");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Reference(), "P&Cmd");
}

// "[living room]" stands between the header and the codes, so taking the nearest '[' before the
// match would name the wrong section.
TEST(ReceivedCommandTest, ABracketInADescriptionDoesNotNameTheProtocol) {
    const std::string config = kGeneral + kNec + kEnd;
    const auto found = FindReceivedCommand(config, "0000000011111111");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Reference(), "NEC&Short");
}

}  // namespace
}  // namespace zent::input
