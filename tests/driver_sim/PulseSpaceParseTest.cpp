/*
 * Checks ParsePulseSpaceText from both sides: texts that must give a list of durations, and texts
 * that must be refused with a message that points to the cause. The durations carry no labels;
 * they alternate and begin with a pulse, which is why a leading space is dropped and two pulses in
 * a row are an error. A good result has an empty Error, and a refused one has no durations, not
 * even those read before the bad line.
 */
#include <gtest/gtest.h>

#include "zent/sim/PulseSpace.h"

namespace zent::sim {
namespace {

struct GoodText {
    const char* Name;
    std::string Text;
    std::vector<std::int32_t> Durations;
};
// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// GoodText; without it a failure would show the case as raw bytes.
void PrintTo(const GoodText& c, std::ostream* os) { *os << c.Name; }

class ParsesText : public testing::TestWithParam<GoodText> {};

TEST_P(ParsesText, GivesTheDurations) {
    const ParsedSignal parsed = ParsePulseSpaceText(GetParam().Text);
    ASSERT_TRUE(parsed.Ok) << parsed.Error;
    EXPECT_TRUE(parsed.Error.empty());
    EXPECT_EQ(parsed.Durations, GetParam().Durations);
}

// The space of 16777215 ahead of the first pulse and the timeout line leave no duration, but a
// space at the end of the text is kept, like the 600 in the second case.
INSTANTIATE_TEST_SUITE_P(
    Table, ParsesText,
    testing::Values(
        GoodText{"lines", "pulse 9000\nspace 4500\npulse 560\n", {9000, 4500, 560}},
        GoodText{"crlf_blank_comments",
                 "# a remote\r\n\r\npulse 2400\r\n  # gap\r\nspace 600\r\n", {2400, 600}},
        GoodText{"leading_idle_space_and_timeout",
                 "space 16777215\npulse 600\nspace 600\npulse 1200\ntimeout 20000\n",
                 {600, 600, 1200}},
        GoodText{"numbers", "9000 4500 560 560 560", {9000, 4500, 560, 560, 560}},
        GoodText{"numbers_over_lines", "# raw\n900 450\n  560\n", {900, 450, 560}},
        GoodText{"tabs", "pulse\t889\nspace\t889\n", {889, 889}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct BadText {
    const char* Name;
    std::string Text;
    std::string ErrorHas;
};
void PrintTo(const BadText& c, std::ostream* os) { *os << c.Name; }

class RefusesText : public testing::TestWithParam<BadText> {};

TEST_P(RefusesText, WithAClearMessage) {
    const ParsedSignal parsed = ParsePulseSpaceText(GetParam().Text);
    EXPECT_FALSE(parsed.Ok);
    EXPECT_TRUE(parsed.Durations.empty());
    EXPECT_NE(parsed.Error.find(GetParam().ErrorHas), std::string::npos) << parsed.Error;
}

// Spaces ahead of the first pulse do not count as two in a row, so spaces_only is refused for
// having no pulse. 600000001 is one microsecond over ten minutes. The binary text states its
// length, 9, because a string made from the literal alone would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusesText,
    testing::Values(BadText{"empty", "", "no pulse"},
                    BadText{"comments_only", "# nothing\n\n", "no pulse"},
                    BadText{"spaces_only", "space 100\nspace 200\n", "no pulse"},
                    BadText{"unknown_word", "pulse 100\nbeep 5\n", "line 2"},
                    BadText{"two_pulses", "pulse 100\npulse 200\n", "two pulses"},
                    BadText{"two_spaces", "pulse 100\nspace 1\nspace 2\n", "two spaces"},
                    BadText{"not_a_number", "pulse 12x\n", "\"12x\""},
                    BadText{"missing_number", "pulse\n", "line 1"},
                    BadText{"negative", "pulse -5\n", "\"-5\""},
                    BadText{"zero", "pulse 0\n", "\"0\""},
                    BadText{"huge", "pulse 99999999999999999999\n", "line 1"},
                    BadText{"over_ten_minutes", "pulse 600000001\n", "line 1"},
                    BadText{"extra_text", "pulse 100 200\n", "\"200\""},
                    BadText{"mixed_formats", "100 200\npulse 300\n", "line 2"},
                    BadText{"number_then_word", "100 abc\n", "\"abc\""},
                    BadText{"binary", std::string("pulse \0\x01\xff", 9), "line 1"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zent::sim
