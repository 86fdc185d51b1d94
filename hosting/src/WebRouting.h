// What the route files share: the services, the time-out, and the answers they give.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "WebMessages.h"
#include "zent/hosting/WebServer.h"

namespace zent::hosting::web {

struct RouteContext {
    HostServices Services;
    std::chrono::milliseconds UiTimeout;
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
void Send(Response& response, const PageResult& page);
void SendJson(Response& response, int status, const std::string& json);

void AddPageRoutes(Router& server, const RouteContext& context);
void AddLogRoutes(Router& server, const RouteContext& context);
void AddHostRoutes(Router& server, const RouteContext& context);
void AddSimRoutes(Router& server, const RouteContext& context);
void AddAboutRoutes(Router& server, const RouteContext& context);
void AddImportRoutes(Router& server, const RouteContext& context);
void AddCommandRoutes(Router& server, const RouteContext& context);

}  // namespace zent::hosting::web
