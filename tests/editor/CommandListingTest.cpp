// The command names the editor lists for a protocol.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "zent/editor/CommandListing.h"

namespace zent::editor {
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

}  // namespace
}  // namespace zent::editor
