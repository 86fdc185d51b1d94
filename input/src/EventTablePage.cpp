/*
 * Builds the event table as one HTML string, appended piece by piece: the header row first, then
 * one row for each list item, then the closing tags. The helpers append to the same page string,
 * so the order of the calls is the order of the markup. An empty table gives a page with the
 * header row alone.
 */
#include "zent/input/EventTablePage.h"

#include "zent/events/EventListRow.h"
#include "zent/host/HtmlText.h"
#include "zent/ui/ListView.h"

namespace zent::input {

using host::HtmlEscaped;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kHeaderTag = "<th bordercolor=\"#000080\" bgcolor=\"#C0C0C0\">";
constexpr const char* kTableTag =
    "<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
    "bordercolor=\"#000080\" id=\"AutoNumber1\" bordercolorlight=\"#0000FF\" "
    "bordercolordark=\"#000080\" bgcolor=\"#00FFFF\">";

// The text goes in unescaped, so pass only fixed titles here; anything a user typed belongs in
// AddDataCell, which turns "<b>" into "&lt;b&gt;".
void AddHeaderCell(std::string& page, const std::string& text) {
    page += kHeaderTag;
    page += "<p align=\"center\"><font face=\"Verdana\" size=\"2\">" + text + "</font></th>";
    page += kCrLf;
}

void AddDataCell(std::string& page, const std::string& text) {
    page += "<td align=\"center\"><font face=\"Verdana\" size=\"2\">" + HtmlEscaped(text) +
            "</font></td>";
    page += kCrLf;
}

void AddHeaderRow(std::string& page, PageRequest request) {
    page += "<tr>";
    if (request == PageRequest::Post) page += kHeaderTag;
    // The titles stand in the order in which AddDataRow writes its cells, so a moved column must
    // move in both.
    for (const char* title : {"Event Name", "Event Description", "Infrared Command", "Activated",
                              "Zone", "Event ID"}) {
        AddHeaderCell(page, title);
    }
    page += "</tr>";
    page += kCrLf;
}

void AddDataRow(std::string& page, const ui::ListItem& row) {
    page += "<tr>";
    page += kCrLf;
    AddDataCell(page, row.Text());
    // Column 0 is the item's own text, written above; subitems count from 1.
    for (int column = 1; column <= events::kEventIDSubItem; ++column)
        AddDataCell(page, row.SubItem(column));
    page += "</tr>";
    page += kCrLf;
}

}  // namespace

std::string EventTablePage(const ui::ListView& table, PageRequest request) {
    std::string page = "<HTML>";
    page += kTableTag;
    page += kCrLf;
    AddHeaderRow(page, request);
    for (int i = 1; i <= table.ItemCount(); ++i) AddDataRow(page, table.Item(i));
    page += "</TABLE>";
    page += "</BODY>";
    page += kCrLf;
    page += "</HTML>";
    page += kCrLf;
    return page;
}

}  // namespace zent::input
