// Which character set a page's text is in. The plug-ins' pages are single-byte text in which a
// person's names stand as they were typed: UTF-8 from the window and the browser, or bytes of
// an older single-byte page.
#pragma once

#include <string_view>

namespace zent::hosting {

// Whether text is well-formed UTF-8 (plain ASCII is).
bool IsUtf8(std::string_view text);

// "utf-8" when the text is UTF-8, else "windows-1252", the single-byte set browsers assume.
const char* PageCharset(std::string_view text);

}  // namespace zent::hosting
