// What the route files share: the services, the time-out, and the answers they give.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "zent/hosting/WebServer.h"

namespace zent::hosting::web {

struct RouteContext {
    HostServices Services;
    std::chrono::milliseconds UiTimeout;
    std::filesystem::path PageFolder{};  // the browser page's files
};

// What a plug-in call on the UI thread produced.
struct PageResult {
    int Status = 200;
    std::string ContentType = "text/html; charset=utf-8";
    std::string Body;
};

// Runs call on the UI thread and answers with its result; 503 when the UI thread did not
// take it in time or takes no more work, 500 when it failed.
void AnswerFromUiThread(const RouteContext& context, httplib::Response& response,
                        std::function<PageResult()> call);

PageResult ErrorPage(int status, const std::string& title, const std::string& text);
// The 401 answer: a form that asks for the access token and sends it back as "?token=".
PageResult TokenPromptPage(const std::string& reason);
void Send(httplib::Response& response, const PageResult& page);
void SendJson(httplib::Response& response, int status, const std::string& json);

// A form or query parameter, empty when absent.
std::string Param(const httplib::Request& request, const char* name);
// A JSON body with that status; text that is not UTF-8 is replaced, never refused.
PageResult JsonResult(int status, const nlohmann::json& body);

// A route whose work runs on the UI thread: `work` checks the request on the server thread,
// setting `refused` to answer at once, and returns the call for the UI thread.
using UiCall = std::function<PageResult()>;
template <class Work>
void OnUi(httplib::Server& server, const char* path, bool post, const RouteContext& context, Work work) {
    auto handler = [context, work](const httplib::Request& request, httplib::Response& response) {
        std::optional<PageResult> refused;
        UiCall call = work(context.Services, request, refused);
        if (refused) return Send(response, *refused);
        AnswerFromUiThread(context, response, std::move(call));
    };
    if (post) server.Post(path, handler);
    else server.Get(path, handler);
}

void AddPageRoutes(httplib::Server& server, const RouteContext& context);
void AddLogRoutes(httplib::Server& server, const RouteContext& context);
void AddHostRoutes(httplib::Server& server, const RouteContext& context);
void AddSimRoutes(httplib::Server& server, const RouteContext& context);
void AddLearnRoutes(httplib::Server& server, const RouteContext& context);
void AddAppRoutes(httplib::Server& server, const RouteContext& context);
void AddAboutRoutes(httplib::Server& server, const RouteContext& context);
void AddImportRoutes(httplib::Server& server, const RouteContext& context);
void AddCommandRoutes(httplib::Server& server, const RouteContext& context);

}  // namespace zent::hosting::web
