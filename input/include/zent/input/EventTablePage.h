// The web event table page: a read-only HTML table of the event table's rows, as the host's
// web server shows it. The cell texts are typed by users and go in HTML-escaped.
#pragma once

#include <string>

namespace zent::ui { class ListView; }

namespace zent::input {

// The page after a form post has one more opening header tag right after the first "<tr>".
enum class PageRequest { Get, Post };

// The whole page, lines ended by CR LF.
std::string EventTablePage(const ui::ListView& table, PageRequest request);

}  // namespace zent::input
