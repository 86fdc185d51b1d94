#include "zent/hosting/web/WebPages.h"

#include "zent/host/HtmlText.h"

namespace zent::hosting::web {

using host::HtmlEscaped;

PageResult ErrorPage(int status, const std::string& title, const std::string& text) {
    PageResult page;
    page.Status = status;
    page.Body = "<!DOCTYPE html>\r\n<html><head><title>" + HtmlEscaped(title) +
                "</title></head><body>\r\n<h1>" + HtmlEscaped(title) + "</h1>\r\n<p>" +
                HtmlEscaped(text) + "</p>\r\n<p><a href=\"/\">Zent host</a></p>\r\n</body></html>\r\n";
    return page;
}

PageResult BusyPage(std::chrono::milliseconds timeout) {
    return ErrorPage(503, "The host is busy",
                     "The host's user-interface thread did not answer within " +
                         std::to_string(timeout.count()) + " ms (a dialog may be open). Try again.");
}

PageResult StoppingPage() {
    return ErrorPage(503, "The host is stopping", "The host is shutting down.");
}

PageResult TokenPromptPage(const std::string& reason) {
    PageResult page;
    page.Status = 401;
    page.Body =
        "<!DOCTYPE html>\r\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Access token needed</title></head>\r\n<body style=\"font-family:sans-serif;"
        "font-size:17px;margin:1rem;max-width:30rem\">\r\n<h1>Access token needed</h1>\r\n<p>" +
        HtmlEscaped(reason) +
        " Enter the token this host was started with; the browser keeps it for this host.</p>\r\n"
        "<form method=\"get\"><label for=\"token\">Access token</label><br>\r\n"
        "<input id=\"token\" name=\"token\" type=\"password\" autocomplete=\"current-password\" "
        "required style=\"font-size:1rem;min-height:2.75rem;width:100%;box-sizing:border-box\"><br>\r\n"
        "<button type=\"submit\" style=\"font-size:1rem;min-height:2.75rem;margin-top:.5rem\">Open</button>"
        "\r\n</form>\r\n</body></html>\r\n";
    return page;
}

std::string Param(const Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

PageResult JsonResult(int status, const nlohmann::json& body) {
    PageResult page;
    page.Status = status;
    page.ContentType = "application/json";
    page.Body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return page;
}

void Send(Response& response, const PageResult& page) {
    response.status = page.Status;
    response.set_content(page.Body, page.ContentType.c_str());
}

void SendJson(Response& response, int status, const std::string& json) {
    response.status = status;
    response.set_content(json, "application/json");
}

}  // namespace zent::hosting::web
