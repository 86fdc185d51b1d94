// The links page and the two plug-ins' pages. The output page's post hands the plug-in the
// posted form text exactly as the browser sent it.
#include <cstdint>
#include <string>

#include "PluginErrors.h"
#include "TextEncoding.h"
#include "WebRouting.h"
#include "zent/host/HtmlText.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/hosting/bus/EventLog.h"
#include "zent/hosting/plugins/PluginHost.h"

namespace zent::hosting::web {

using host::HtmlEscaped;

namespace {

enum class Plugin { Input, Output };

host::WebRequest RequestOf(const Request& request) {
    host::WebRequest web;
    web.Method = request.method;
    web.Path = request.path;
    return web;
}

PageResult PluginPage(HostServices& services, Plugin which, const host::WebRequest& request) {
    const bool post = request.Method == "POST";
    const char* progId = which == Plugin::Input ? kInputProgId : kOutputProgId;
    const std::uint64_t before = services.Log.LastSequence();
    std::string html;
    std::int32_t result = 0;
    if (which == Plugin::Input) {
        auto* input = services.Plugins.Input();
        if (input == nullptr)
            return ErrorPage(503, "Input plug-in not running", services.Plugins.InputSlot().Problem);
        result = post ? input->InputPostHTMLPage(html, request, 0, 0, 0)
                      : input->InputGetHTMLPage(html, request, 0, 0, 0);
    } else {
        auto* output = services.Plugins.Output();
        if (output == nullptr)
            return ErrorPage(503, "Output plug-in not running",
                             services.Plugins.OutputSlot().Problem);
        result = post ? output->OutputPostHTMLPage(html, request, 0, 0, 0)
                      : output->OutputGetHTMLPage(html, request, 0, 0, 0);
    }
    if (result != 1) {
        const std::string errors = ErrorsSince(services.Log, before);
        return ErrorPage(500, std::string(progId) + " gave no page",
                         errors.empty() ? "The plug-in's page member returned " +
                                              std::to_string(result) + "."
                                        : errors);
    }
    // The plug-ins' pages are whole documents in single-byte text; the names in them are what
    // a person typed, so the page says which set they are in.
    PageResult page;
    page.ContentType = std::string("text/html; charset=") + PageCharset(html);
    page.Body = std::move(html);
    return page;
}

std::string SlotState(const PluginSlot& slot, const char* path) {
    if (!slot.Control)
        return "<li>" + HtmlEscaped(slot.ProgId) + ": not running (" + HtmlEscaped(slot.Problem) +
               ")</li>\r\n";
    return "<li><a href=\"" + std::string(path) + "\">" + HtmlEscaped(slot.ProgId) +
           "</a></li>\r\n";
}

void AnswerPage(const RouteContext& context, Plugin which, host::WebRequest web,
                Response& response) {
    HostServices services = context.Services;
    AnswerFromUiThread(context, response, [services, which, web = std::move(web)]() mutable {
        return PluginPage(services, which, web);
    });
}

void AddPluginPage(Router& server, const RouteContext& context, const char* path,
                   Plugin which) {
    server.Get(path, [context, which](const Request& request, Response& response) {
        AnswerPage(context, which, RequestOf(request), response);
    });
    // The server has read the body through the one body limit; the plug-in gets it as sent.
    server.Post(path, [context, which](const Request& request, Response& response) {
        host::WebRequest web = RequestOf(request);
        web.FormText = request.body;
        AnswerPage(context, which, std::move(web), response);
    });
}

}  // namespace

void AddPageRoutes(Router& server, const RouteContext& context) {
    server.Get("/", [context](const Request&, Response& response) {
        HostServices services = context.Services;
        AnswerFromUiThread(context, response, [services]() mutable {
            PageResult page;
            page.Body = "<!DOCTYPE html>\r\n<html><head><title>Zent host</title></head><body>\r\n"
                        "<h1>Zent host</h1>\r\n<ul>\r\n"
                        "<li><a href=\"/app\">Zent app (the remote, learning, the live view; for a phone too)</a></li>\r\n" +
                        SlotState(services.Plugins.InputSlot(), "/input") +
                        SlotState(services.Plugins.OutputSlot(), "/output") +
                        "<li><a href=\"/log\">Event log</a></li>\r\n"
                        "<li><a href=\"/host/actions\">Host actions</a></li>\r\n";
            if (services.Sim != nullptr)
                page.Body += "<li><a href=\"/sim/sent\">Transmissions (simulated interface)</a></li>\r\n";
            page.Body += "</ul>\r\n</body></html>\r\n";
            return page;
        });
    });
    AddPluginPage(server, context, "/input", Plugin::Input);
    AddPluginPage(server, context, "/output", Plugin::Output);
}

}  // namespace zent::hosting::web
