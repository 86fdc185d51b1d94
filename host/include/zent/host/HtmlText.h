// Text put into an HTML page, as element content or a quoted attribute value: the characters
// that would end or open markup are written as entities. Both plug-ins' pages and the host's
// own pages use it.
#pragma once

#include <string>
#include <string_view>

namespace zent::host {

// & < > " ' as entities; every other byte (UTF-8 included) as it is.
std::string HtmlEscaped(std::string_view text);

}  // namespace zent::host
