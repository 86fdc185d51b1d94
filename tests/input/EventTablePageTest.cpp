// The web event table page, compared as a whole with the pages kept in fixtures/.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestTable.h"
#include "zent/input/EventTablePage.h"

namespace zent::input {
namespace {

using events::clsZentEvent;

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(ZENT_INPUT_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

clsZentEvent Row(std::string id, std::string name, std::string description, std::string command,
                 bool enabled, std::int16_t zone) {
    return {std::move(id), std::move(name), std::move(description), std::move(command), enabled,
            zone};
}

class EventTablePageTest : public ::testing::Test {
protected:
    testing::TestTable table;
};

TEST_F(EventTablePageTest, EmptyTableGivesTheHeaderRowOnly) {
    EXPECT_EQ(EventTablePage(table.Table(), PageRequest::Get), Fixture("empty_get.html"));
}

TEST_F(EventTablePageTest, TwoRowsInTableOrder) {
    table.AddRow(Row("17", "TV on", "Power key of the TV remote", "NEC&Power", true, 0));
    table.AddRow(Row("4", "Louder", "", "SONY&VolUp", false, 3));
    EXPECT_EQ(EventTablePage(table.Table(), PageRequest::Get), Fixture("two_rows_get.html"));
    EXPECT_EQ(EventTablePage(table.Table(), PageRequest::Post), Fixture("two_rows_post.html"));
}

TEST_F(EventTablePageTest, MarkupInACellIsShownAsText) {
    table.AddRow(Row("\">9", "<script>alert(\"x\")</script>", "Tom & Jerry's <b>", "NEC&Power",
                     true, 0));
    EXPECT_EQ(EventTablePage(table.Table(), PageRequest::Get), Fixture("markup_row_get.html"));
}

TEST(HtmlEscapedTest, OnlyTheFourMarkupCharactersChange) {
    EXPECT_EQ(HtmlEscaped("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
    EXPECT_EQ(HtmlEscaped("Plain text 123 _-"), "Plain text 123 _-");
    EXPECT_EQ(HtmlEscaped("&amp;"), "&amp;amp;");
}

}  // namespace
}  // namespace zent::input
