// What the route files share: the services, the time-out, and the answers they give.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "zent/hosting/routes/Routes.h"
#include "zent/hosting/web/WebPages.h"

namespace zent::hosting::web {

struct RouteContext {
    HostServices Services;
    std::filesystem::path PageFolder{};  // the browser page's files
};

// Answers with what call gives on the UI thread (500 when it throws); the server answers 503
// when the UI thread does not finish it in time or takes no more work.
void AnswerFromUiThread(const RouteContext& context, Response& response,
                        std::function<PageResult()> call);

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
