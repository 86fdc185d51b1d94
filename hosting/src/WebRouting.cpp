/*
 * Builds the answers that routes send and runs plug-in calls on the UI thread for them. A route's
 * call goes through AnswerFromUiThread, which waits for its PageResult and passes it to Send, or
 * sends an error page when the call throws, takes too long or is refused. Page text is
 * HTML-escaped in ErrorPage, so callers pass it plain.
 */
#include "WebRouting.h"

#include <exception>
#include <memory>

#include "zent/host/HtmlText.h"
#include "zent/hosting/UiThread.h"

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

void Send(httplib::Response& response, const PageResult& page) {
    response.status = page.Status;
    response.set_content(page.Body, page.ContentType.c_str());
}

std::string Param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

PageResult JsonResult(int status, const nlohmann::json& body) {
    PageResult page;
    page.Status = status;
    page.ContentType = "application/json";
    // Compact output. The replace handler matters because dump by default throws on text that is
    // not valid UTF-8.
    page.Body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return page;
}

void SendJson(httplib::Response& response, int status, const std::string& json) {
    response.status = status;
    response.set_content(json, "application/json");
}

// After a time-out the call may still be running when the request is already answered, so it must
// own what it uses and hold no reference to the request or response.
void AnswerFromUiThread(const RouteContext& context, httplib::Response& response,
                        std::function<PageResult()> call) {
    // Shared with the UI thread's task, which may still run after a time-out.
    auto result = std::make_shared<PageResult>();
    const HandoffOutcome outcome = RunOnUiThread(
        context.Services.Ui,
        [result, call = std::move(call)] {
            try {
                *result = call();
            } catch (const std::exception& e) {
                *result = ErrorPage(500, "The plug-in call failed", e.what());
            } catch (...) {
                *result = ErrorPage(500, "The plug-in call failed", "unknown failure");
            }
        },
        context.UiTimeout);
    // The result is read only on Done, when the call has finished; after a time-out the UI thread
    // may still be writing it.
    switch (outcome) {
        case HandoffOutcome::Done: Send(response, *result); return;
        case HandoffOutcome::TimedOut:
            Send(response, ErrorPage(503, "The host is busy",
                                     "The host's user-interface thread did not answer within " +
                                         std::to_string(context.UiTimeout.count()) +
                                         " ms (a dialog may be open). Try again."));
            return;
        case HandoffOutcome::Refused:
            Send(response, ErrorPage(503, "The host is stopping", "The host is shutting down."));
            return;
    }
}

}  // namespace zent::hosting::web
