// What the route files share: the services, the time-out, and the answers they give.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "WebMessages.h"
#include "zent/hosting/WebServer.h"

namespace zent::hosting::web {

struct RouteContext {
    HostServices Services;
    std::filesystem::path PageFolder{};  // the browser page's files
};

// What a plug-in call on the UI thread produced.
struct PageResult {
    int Status = 200;
    std::string ContentType = "text/html; charset=utf-8";
    std::string Body;
};

// Answers with what call gives on the UI thread (500 when it throws); the server answers 503
// when the UI thread does not finish it in time or takes no more work.
void AnswerFromUiThread(const RouteContext& context, Response& response,
                        std::function<PageResult()> call);

PageResult BusyPage(std::chrono::milliseconds timeout);
PageResult StoppingPage();
PageResult ErrorPage(int status, const std::string& title, const std::string& text);
// The 401 answer: a form that asks for the access token and sends it back as "?token=".
PageResult TokenPromptPage(const std::string& reason);
void Send(Response& response, const PageResult& page);
void SendJson(Response& response, int status, const std::string& json);

// A form or query parameter, empty when absent.
std::string Param(const Request& request, const char* name);
// A JSON body with that status; text that is not UTF-8 is replaced, never refused.
PageResult JsonResult(int status, const nlohmann::json& body);

// A route whose work runs on the UI thread: `work` checks the request on the server thread,
// setting `refused` to answer at once, and returns the call for the UI thread.
using UiCall = std::function<PageResult()>;
template <class Work>
void OnUi(Router& server, const char* path, bool post, const RouteContext& context, Work work) {
    auto handler = [context, work](const Request& request, Response& response) {
        std::optional<PageResult> refused;
        UiCall call = work(context.Services, request, refused);
        if (refused) return Send(response, *refused);
        AnswerFromUiThread(context, response, std::move(call));
    };
    if (post) server.Post(path, handler);
    else server.Get(path, handler);
}

void AddPageRoutes(Router& server, const RouteContext& context);
void AddLogRoutes(Router& server, const RouteContext& context);
void AddHostRoutes(Router& server, const RouteContext& context);
void AddSimRoutes(Router& server, const RouteContext& context);
void AddAboutRoutes(Router& server, const RouteContext& context);
void AddImportRoutes(Router& server, const RouteContext& context);
void AddCommandRoutes(Router& server, const RouteContext& context);
void AddLearnRoutes(Router& server, const RouteContext& context);
void AddAppRoutes(Router& server, const RouteContext& context);

}  // namespace zent::hosting::web
