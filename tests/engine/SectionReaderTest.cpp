// Reading a protocol section: where it ends and the command names it lists.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "zent/engine/SectionReader.h"

namespace zent::engine {
namespace {

struct Listing {
    std::string what;
    std::string text;
    std::string protocol;
    std::vector<std::string> names;
};

void PrintTo(const Listing& c, std::ostream* out) { *out << c.what; }

class CommandListing : public ::testing::TestWithParam<Listing> {};

TEST_P(CommandListing, ListsTheCommandLinesOfTheSection) {
    EXPECT_EQ(ListCommands(GetParam().text, GetParam().protocol), GetParam().names);
}

const std::string kTwo = fixture::Config();

// A description may hold brackets; only a '[' that starts a line opens the next section.
std::string WithBracketsInTheDescription() {
    std::string text = fixture::ProtocolSection("RC5", "G1100,Play\r\n") +
                       fixture::ProtocolSection("SONY", "G0101,Power\r\n") + "[END]\r\n";
    const std::string plain = "# RC5 remote";
    text.replace(text.find(plain), plain.size(), "# RC5 remote [living room]");
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandListing,
    ::testing::Values(
        Listing{"OwnSectionOnly", kTwo, "NEC", {"Vol+", "Vol-"}},
        Listing{"HeaderInAnyCase", kTwo, "sony", {"Power", "Mute"}},
        Listing{"Template", kTwo, "Template", {"EMPTY"}},
        Listing{"MissingSection", kTwo, "RC5", {}},
        Listing{"SpacesAndBlankLines",
                fixture::ProtocolSection("RC5", "G1100,  Play  \r\n\r\nG1101,Stop\r\n\r\n") +
                    "[END]\r\n",
                "RC5",
                {"Play", "Stop"}},
        Listing{"BracketsInTheDescription", WithBracketsInTheDescription(), "RC5", {"Play"}},
        // Without a section after it there is no end to look for.
        Listing{"NoSectionAfter", fixture::ProtocolSection("RC5", "G1100,Play\r\n"), "RC5", {}}),
    [](const auto& info) { return info.param.what; });

TEST(SectionEndTest, FindsTheBracketThatStartsTheNextLine) {
    const std::string text = "[NEC]\r\n# a [b] c\r\nG1,Up\r\n[SONY]\r\nG0,Down\r\n";
    const Position sony = static_cast<Position>(text.find("[SONY]") + 1);
    EXPECT_EQ(SectionEnd(text, 2), sony);        // the description's bracket is passed over
    EXPECT_EQ(SectionEnd(text, sony), sony);     // a section start counts from itself
    EXPECT_EQ(SectionEnd(text, sony + 1), 0);    // no section follows the last one
    EXPECT_EQ(SectionEnd(text, 1), 1);           // the text's first character starts a line
}

TEST(CommandLineStartTest, IsTheGOfTheWholeNameInTheSectionOnly) {
    const std::string text = "[General]\r\n[NEC]\r\nGREPEAT=1\r\nG11,PowerOn\r\nG10,Power\r\n"
                             "[SONY]\r\nG0,Mute\r\n[END]\r\n";
    const Position power = CommandLineStart(text, "NEC", "power");
    ASSERT_NE(power, 0);
    EXPECT_EQ(text.substr(static_cast<std::size_t>(power) - 1, 10), "G10,Power\r");
    EXPECT_EQ(CommandLineStart(text, "NEC", "Mute"), 0) << "a name of the next section";
    EXPECT_EQ(CommandLineStart(text, "RC5", "Power"), 0);
}

// A hand edit that indents a command line: the line is still the command, found by its name
// and by its code, and deleted whole.
TEST(CommandLineStartTest, AnIndentedCommandLineIsFoundWhole) {
    const std::string text = "[General]\r\n[NEC]\r\nGREPEAT=1\r\n  G1101,Power\r\n G0,Mute\r\n[END]\r\n";
    const Position power = CommandLineStart(text, "NEC", "Power");
    ASSERT_NE(power, 0);
    EXPECT_EQ(text.substr(static_cast<std::size_t>(power) - 1, 14), "  G1101,Power\r");
    EXPECT_EQ(CommandNamedByCode(text, "G1101"), "Power");
    EXPECT_EQ(CommandNamedByCode(text, "G0"), "Mute");
    EXPECT_EQ(CommandNamedByCode(text, "G101"), std::nullopt) << "a code is matched whole";
}

TEST(CommandNamedByCodeTest, FindsOnlyAnEqualCodeInAnySection) {
    const std::string text = "[General]\r\n[NEC]\r\nG1100,PowerOn\r\n[SONY]\r\nG0101,Mute\r\n[END]\r\n";
    EXPECT_EQ(CommandNamedByCode(text, "G0101"), "Mute");
    EXPECT_EQ(CommandNamedByCode(text, "G1100"), "PowerOn");
    EXPECT_EQ(CommandNamedByCode(text, "G110"), std::nullopt) << "only the beginning of a stored code";
    EXPECT_EQ(CommandNamedByCode(text, "G11000"), std::nullopt);
}

}  // namespace
}  // namespace zent::engine
