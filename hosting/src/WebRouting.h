// What the route files share: the services, the time-out, and the answers they give.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>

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

// Runs call on the UI thread and answers with its result; 503 when the UI thread did not
// take it in time or takes no more work, 500 when it failed.
void AnswerFromUiThread(const RouteContext& context, httplib::Response& response,
                        std::function<PageResult()> call);

PageResult ErrorPage(int status, const std::string& title, const std::string& text);
void Send(httplib::Response& response, const PageResult& page);
void SendJson(httplib::Response& response, int status, const std::string& json);

void AddPageRoutes(httplib::Server& server, const RouteContext& context);
void AddLogRoutes(httplib::Server& server, const RouteContext& context);
void AddHostRoutes(httplib::Server& server, const RouteContext& context);
void AddSimRoutes(httplib::Server& server, const RouteContext& context);
void AddAboutRoutes(httplib::Server& server, const RouteContext& context);
void AddImportRoutes(httplib::Server& server, const RouteContext& context);
void AddCommandRoutes(httplib::Server& server, const RouteContext& context);

}  // namespace zent::hosting::web
