// The web event table page as the host asks for it, compared as a whole with the pages kept
// in fixtures/.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "InputBench.h"
#include "zent/input/EventTablePage.h"

namespace zent::input {
namespace {

using events::clsZentEvent;

// Compares the HTML that the control returns from its two page members with stored files, byte for
// byte. Each test passes its rows to Pages, which stores them, starts a control on them and
// returns the GET and POST pages. Files are read in binary so that line ends stay as stored, and
// an empty or missing file fails by name.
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
    // The host's two page members on the control whose database holds these rows.
    std::pair<std::string, std::string> Pages(const std::vector<clsZentEvent>& rows) {
        // Configuration and rows must be in the folder before the control is created and
        // initialised on them.
        bench.WriteConfig(testing::TestConfig(testing::QuietKeys()));
        for (const clsZentEvent& row : rows) bench.StoreEvent(row);
        Zent& control = bench.Create();
        control.InputInitialise(nullptr);
        host::WebRequest request;
        request.Method = "POST";
        request.FormText = "<b>posted</b>";  // never read
        // Filled beforehand so that a page appended to the old text, instead of replacing it,
        // fails the comparison.
        std::string get = "old";
        std::string post = "old";
        EXPECT_EQ(control.InputGetHTMLPage(get, request, 1, 800, 600), 1);
        EXPECT_EQ(control.InputPostHTMLPage(post, request, 1, 800, 600), 1);
        return {get, post};
    }

    testing::InputBench bench;
};

TEST_F(EventTablePageTest, EmptyTableGivesTheHeaderRowOnly) {
    EXPECT_EQ(Pages({}).first, Fixture("empty_get.html"));
}

TEST_F(EventTablePageTest, TwoRowsInTableOrder) {
    // ID 17 is stored before 4, so sorting by ID would show. The second row covers an empty
    // description, a disabled event and a non-zero zone.
    const auto [get, post] =
        Pages({Row("17", "TV on", "Power key of the TV remote", "NEC&Power", true, 0),
               Row("4", "Louder", "", "SONY&VolUp", false, 3)});
    EXPECT_EQ(get, Fixture("two_rows_get.html"));
    EXPECT_EQ(post, Fixture("two_rows_post.html"));
}

TEST_F(EventTablePageTest, MarkupInACellIsShownAsText) {
    EXPECT_EQ(Pages({Row("\">9", "<script>alert(\"x\")</script>", "Tom & Jerry's <b>",
                         "NEC&Power", true, 0)})
                  .first,
              Fixture("markup_row_get.html"));
}

}  // namespace
}  // namespace zent::input
