/*
 * Checks the two text layers below the lircd commands, with no service or socket involved.
 * ParseLircdLine takes a request apart into verb, keyword, words and rest while keeping the line
 * itself as the echo; the other functions build what goes back: reply frames, broadcast lines,
 * button lines and names without blanks. The tests are mostly tables of input and exact expected
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zent/bridges/lircd/LircdLine.h"
#include "zent/bridges/lircd/LircdText.h"

namespace zent::bridges::lircd {
namespace {

// Words are the split arguments; Rest is the same text unsplit, from the first argument on, with
// inner and trailing blanks kept.
struct ParseCase {
    std::string Line;
    LircdVerb Verb;
    std::vector<std::string> Words;
    std::string Rest;
};

TEST(LircdLine, ReadsKeywordsInAnyCaseAndSplitsOnBlanks) {
    // The table also fixes the edges: a carriage return counts as a blank, a keyword must match
    // whole, so SEND_ONCEX is unknown, and an empty line is Blank, not Unknown.
    const std::vector<ParseCase> cases = {
        {"SEND_ONCE SONY Power", LircdVerb::SendOnce, {"SONY", "Power"}, "SONY Power"},
        {"send_once\tSONY  Power 3", LircdVerb::SendOnce, {"SONY", "Power", "3"}, "SONY  Power 3"},
        {"Send_Start SONY VolUp", LircdVerb::SendStart, {"SONY", "VolUp"}, "SONY VolUp"},
        {"SEND_STOP SONY VolUp", LircdVerb::SendStop, {"SONY", "VolUp"}, "SONY VolUp"},
        {"LIST  ", LircdVerb::List, {}, ""},
        {"LIST SONY ", LircdVerb::List, {"SONY"}, "SONY "},
        {"  version", LircdVerb::Version, {}, ""},
        {"SET_TRANSMITTERS 1 2", LircdVerb::SetTransmitters, {"1", "2"}, "1 2"},
        {"SIMULATE 0000000000000a2c 00 Power SONY", LircdVerb::Simulate,
         {"0000000000000a2c", "00", "Power", "SONY"}, "0000000000000a2c 00 Power SONY"},
        {"LIST\r", LircdVerb::List, {}, ""},
        {"NOPE a", LircdVerb::Unknown, {"a"}, "a"},
        {"SEND_ONCEX a b", LircdVerb::Unknown, {"a", "b"}, "a b"},
        {"", LircdVerb::Blank, {}, ""},
        {" \t ", LircdVerb::Blank, {}, ""},
    };
    for (const ParseCase& c : cases) {
        const LircdLine line = ParseLircdLine(c.Line);
        EXPECT_EQ(line.Verb, c.Verb) << c.Line;
        EXPECT_EQ(line.Words, c.Words) << c.Line;
        EXPECT_EQ(line.Rest, c.Rest) << c.Line;
        EXPECT_EQ(line.Echo, c.Line) << "the echo is the line byte for byte";
    }
}

TEST(LircdLine, KeepsTheKeywordAsWritten) {
    // Case is ignored for finding the verb but kept here; leading blanks are dropped.
    EXPECT_EQ(ParseLircdLine("nope x").Keyword, "nope");
    EXPECT_EQ(ParseLircdLine("  List").Keyword, "List");
}

TEST(LircdText, FramesRepliesAsTheDaemonDoes) {
    // With no data lines both DATA and the count are left out. FrameError below puts its message
    // in as the one data line.
    EXPECT_EQ(FrameReply("SEND_ONCE SONY Power", true, {}), "BEGIN\nSEND_ONCE SONY Power\nSUCCESS\nEND\n");
    EXPECT_EQ(FrameReply("LIST  ", true, {"SONY", "RC5"}),
              "BEGIN\nLIST  \nSUCCESS\nDATA\n2\nSONY\nRC5\nEND\n");
    EXPECT_EQ(FrameError("NOPE", "unknown command: \"NOPE\""),
              "BEGIN\nNOPE\nERROR\nDATA\n1\nunknown command: \"NOPE\"\nEND\n");
    EXPECT_EQ(SighupNotice(), "BEGIN\nSIGHUP\nEND\n");
}

TEST(LircdText, BroadcastLineHasSixteenAndTwoHexDigits) {
    EXPECT_EQ(BroadcastLine(0x20df40bf, 1, "KEY_VOLUMEUP", "tv"),
              "0000000020df40bf 01 KEY_VOLUMEUP tv\n");
    EXPECT_EQ(BroadcastLine(0, 0, "Power", "SONY"), "0000000000000000 00 Power SONY\n");
    // The largest 64-bit code fills the sixteen digits exactly, and 0x1a shows that the counter is
    // hex too.
    EXPECT_EQ(BroadcastLine(0xffffffffffffffffULL, 0x1a, "b", "r"), "ffffffffffffffff 1a b r\n");
    // A counter past two digits grows, as printf's %02x does.
    EXPECT_EQ(BroadcastLine(1, 0x100, "b", "r"), "0000000000000001 100 b r\n");
    EXPECT_EQ(BroadcastLine(1, 2, "Vol Up", "Living Room"), "0000000000000001 02 Vol%20Up Living%20Room\n");
}

TEST(LircdText, CodeValueReadsTheStoredBitsMostSignificantFirst) {
    // The leading G is no bit: 1010 1001 0000 after it gives a90. With 65 bits, a 1 and 64 zeros,
    // the 1 drops out and 0 remains.
    const std::vector<std::pair<std::string, std::uint64_t>> cases = {
        {"G101010010000", 0xa90},
        {"G1", 1},
        {"G", 0},
        {"", 0},
        {"G" + std::string(64, '1'), 0xffffffffffffffffULL},
        // More than 64 bits: the last 64.
        {"G1" + std::string(64, '0'), 0},
        {"G10" + std::string(63, '0') + "1", 1},
    };
    for (const auto& [code, value] : cases) EXPECT_EQ(CodeValue(code), value) << code;
}

TEST(LircdText, NamesWithBlanksTakeAFormWithoutBlanksThatMapsBackOneToOne) {
    // The percent sign must be escaped too, or "Vol Up" and a name really spelled "Vol%20Up" would
    // share one form.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Power", "Power"},
        {"KEY_VOLUMEUP", "KEY_VOLUMEUP"},
        {"Vol Up", "Vol%20Up"},
        {"a\tb", "a%09b"},
        {"50%", "50%25"},
        {"Vol%20Up", "Vol%2520Up"},  // differs from "Vol Up"'s form
        {"x\ny", "x%0Ay"},
        {"\x7f", "%7F"},
        {"Küche", "Küche"},  // bytes above 0x7f are no blanks to any client
    };
    for (const auto& [name, form] : cases) {
        EXPECT_EQ(LircdName(name), form) << name;
        // A blank or line end left in a name would break the lines it is put into, which are split
        // on blanks and ended by a newline.
        for (char c : LircdName(name)) EXPECT_FALSE(IsLircdBlank(c) || c == '\n') << name;
    }
    EXPECT_NE(LircdName("Vol Up"), LircdName("Vol%20Up"));
}

TEST(LircdText, ButtonLineIsTheCodeAndTheName) {
    EXPECT_EQ(ButtonLine(0xa90, "Power"), "0000000000000a90 Power");
    EXPECT_EQ(ButtonLine(1, "Vol Up"), "0000000000000001 Vol%20Up");
}

}  // namespace
}  // namespace zent::bridges::lircd
