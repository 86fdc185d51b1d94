#include <gtest/gtest.h>

#include <string>

#include "zent/engine/ConfigText.h"
#include "zent/engine/NameRules.h"
#include "zent/engine/ZentError.h"

namespace zent::engine {
namespace {

struct FindCase {
    const char* Needle;
    const char* Text;
    Position Start;
    Position Expected;
};

TEST(FindAfter, ReturnsPositionJustPastTheFirstMatchIgnoringCase) {
    const FindCase cases[] = {
        {"[General]", "x[general]y", 1, 11},
        {"[NEC]", "[General][nec]", 1, 15},
        {"ab", "abab", 2, 5},       // a start inside the first match finds the second
        {"ab", "abab", 3, 5},       // the given start is tried
        {"", "abc", 2, 2},          // an empty needle returns the start
        {"zz", "abc", 1, 0},
        {"c", "abc", 1, 0},         // later starts stop at the second-to-last character
        {"c", "abc", 3, 4},         // ... but the given start is always tried
        {"bc", "abc", 1, 4},
        {"abcd", "abc", 1, 0},      // past the end compares unequal
        {"a", "", 1, 0},
        {"A", "ab", 0, 2},          // a start before the text moves on to position 1
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(FindAfter(c.Needle, c.Text, c.Start), c.Expected)
            << '"' << c.Needle << "\" in \"" << c.Text << "\" from " << c.Start;
    }
}

TEST(FindAfter, MatchEndingAtTheLastPositionOverflows) {
    std::string text(kLastPosition - 3, ' ');
    text += "END";
    EXPECT_EQ(FindAfter("EN", text, 1), kLastPosition);
    EXPECT_THROW(FindAfter("END", text, 1), ZentError);
}

// The search steps its start past the last position as soon as the text is longer than the
// limit, by one character already; a text of the limit's length ends the search within it.
TEST(FindAfter, SearchingPastTheLimitOverflows) {
    for (const long long length : {kLastPosition + 1LL, kLastPosition + 10LL}) {
        const std::string text(static_cast<std::size_t>(length), 'a');
        try {
            FindAfter("b", text, 1);
            FAIL() << "no overflow at " << length;
        } catch (const ZentError& e) {
            EXPECT_EQ(e.Number, kErrOverflow);
        }
    }
    EXPECT_EQ(FindAfter("b", std::string(kLastPosition, 'a'), 1), 0);
}

TEST(LineValueAt, ReadsToTheLineEndAndTrimsSpaces) {
    const std::string text = "BITG= 1111 \r\nBIT0= 01\r\nKEY=\r\nNEXT= 5";
    EXPECT_EQ(LineValueAt(text, 6), "1111");
    EXPECT_EQ(LineValueAt(text, 19), "01");
    // The character at p always belongs to the value: an empty value reads the next line.
    EXPECT_EQ(LineValueAt(text, 28), "\r\nNEXT= 5");
    EXPECT_EQ(LineValueAt(text, 36), "5");
    EXPECT_EQ(LineValueAt(text, 0), "");
    EXPECT_EQ(LineValueAt(text, 200), "");
}

TEST(SectionNameAt, ReadsUpToTheClosingBracket) {
    EXPECT_EQ(SectionNameAt("[General]\r\n", 2), "General");
    EXPECT_EQ(SectionNameAt("x[END]", 3), "END");
    EXPECT_EQ(SectionNameAt("[open", 2), "open");
}

TEST(TrimText, TrimsSpacesOnlyAndChangesTheArgument) {
    const std::pair<std::string, std::string> cases[] = {
        {"  a b  ", "a b"}, {"", ""}, {"   ", ""}, {"\tx ", "\tx"}, {"abc", "abc"}};
    for (const auto& [in, out] : cases) {
        std::string text = in;
        EXPECT_EQ(TrimText(text), out);
        EXPECT_EQ(text, out);
    }
}

TEST(InsertText, PlacesTheInsertBeforeThePosition) {
    EXPECT_EQ(InsertText("abc", "X", 1), "Xabc");
    EXPECT_EQ(InsertText("abc", "X", 3), "abXc");
    EXPECT_EQ(InsertText("abc", "X", 4), "abcX");
    EXPECT_THROW(InsertText("abc", "X", 0), ZentError);
}

TEST(InsertText, GrowingPastTheLimitOverflows) {
    const std::string text(kLastPosition - 1, 'a');
    EXPECT_EQ(InsertText(text, "b", 1).size(), static_cast<std::size_t>(kLastPosition));
    EXPECT_THROW(InsertText(text, "bc", 1), ZentError);
}

TEST(CutText, RemovesFirstThroughLast) {
    EXPECT_EQ(CutText("abcdef", 2, 4), "aef");
    EXPECT_EQ(CutText("abcdef", 1, 6), "");
    EXPECT_EQ(CutText("abcdef", 6, 6), "abcde");
    EXPECT_EQ(CutText("abcdef", 4, 3), "abcdef");  // an empty range duplicates nothing
    EXPECT_EQ(CutText("abc", 2, 50), "a");
    EXPECT_THROW(CutText("abc", 0, 1), ZentError);
}

TEST(LeadingNumber, ReadsTheLeadingDecimalNumber) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"550", 550}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-3", -3}, {"+7", 7},
        {"2147483647", 2147483647}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(LeadingNumber(text), value) << text;
    }
    EXPECT_FALSE(LeadingNumber("2147483648").has_value());
    EXPECT_FALSE(LeadingNumber("99999999999999999999999").has_value());
}

TEST(IsValidName, AcceptsLettersDigitsDashAndUnderscore) {
    const std::pair<const char*, bool> cases[] = {
        {"Power_2-b", true}, {"", true}, {"  VolUp  ", true}, {"a:b", false}, {"[NEC", false},
        {"Vol+", false}, {"two words", false}, {"\xe9t\xe9", false}};
    for (const auto& [in, valid] : cases) {
        std::string name = in;
        EXPECT_EQ(IsValidName(name), valid) << in;
    }
    std::string padded = "  Mute ";
    IsValidName(padded);
    EXPECT_EQ(padded, "Mute");
}

TEST(IsCompleteCode, NeedsGAndTwoBitsWithoutUnknownBits) {
    const std::pair<const char*, bool> cases[] = {
        {"G10", true}, {"G1", false}, {"G10x1", false}, {"G10X1", false}, {"G10G1", false},
        {" G0110 ", true}, {"  G1 ", false}};
    for (const auto& [in, complete] : cases) {
        std::string code = in;
        EXPECT_EQ(IsCompleteCode(code), complete) << in;
    }
}

}  // namespace
}  // namespace zent::engine
