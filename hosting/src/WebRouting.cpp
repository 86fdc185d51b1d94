#include "WebRouting.h"

#include <exception>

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

void Send(Response& response, const PageResult& page) {
    response.status = page.Status;
    response.set_content(page.Body, page.ContentType.c_str());
}

void SendJson(Response& response, int status, const std::string& json) {
    response.status = status;
    response.set_content(json, "application/json");
}

void AnswerFromUiThread(const RouteContext&, Response& response,
                        std::function<PageResult()> call) {
    response.on_ui_thread = [call = std::move(call)](Response& answer) {
        try {
            Send(answer, call());
        } catch (const std::exception& e) {
            Send(answer, ErrorPage(500, "The plug-in call failed", e.what()));
        } catch (...) {
            Send(answer, ErrorPage(500, "The plug-in call failed", "unknown failure"));
        }
    };
}

}  // namespace zent::hosting::web
