// Text put into a page cannot open or close markup, and nothing else changes.
#include <gtest/gtest.h>

#include "zent/host/HtmlText.h"

namespace zent::host {
namespace {

TEST(HtmlEscaped, WritesTheMarkupCharactersAsEntities) {
    const struct {
        std::string_view text;
        std::string escaped;
    } cases[] = {
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {"&amp;", "&amp;amp;"},  // escaped once more, not taken for an entity
        {"Plain text 123 _-", "Plain text 123 _-"},
        {"K\xC3\xBC" "che", "K\xC3\xBC" "che"},  // UTF-8 passes through
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HtmlEscaped(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace zent::host
