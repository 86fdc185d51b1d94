// The pages the plug-ins' about boxes point at: /about/PROGID tells what the host knows of a
// plug-in (running or why not, its version, its library, where to write), and /plugin/PROGID
// leads to the plug-in's own page.
#include <string>

#include "WebRouting.h"
#include "zent/host/HtmlText.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/plugin/AboutSettings.h"

namespace zent::hosting::web {
namespace {

using host::HtmlEscaped;

struct KnownPlugin {
    const char* ProgId;
    const char* PagePath;
    bool Input;
};

constexpr KnownPlugin kKnownPlugins[] = {
    {kInputProgId, "/input", true},
    {kOutputProgId, "/output", false},
};

std::string VersionOf(PluginHost& plugins, bool input) {
    std::string version;
    if (input) {
        if (auto* plugin = plugins.Input()) plugin->InputGetPluginVersion(version);
    } else if (auto* plugin = plugins.Output()) {
        plugin->OutputGetPluginVersion(version);
    }
    return version;
}

std::string Row(const std::string& name, const std::string& value) {
    return "<tr><th>" + HtmlEscaped(name) + "</th><td>" + HtmlEscaped(value) + "</td></tr>\r\n";
}

PageResult AboutPage(HostServices services, const KnownPlugin& known) {
    const PluginSlot& slot = known.Input ? services.Plugins.InputSlot() : services.Plugins.OutputSlot();
    const std::string title = std::string(known.ProgId) + " in this host";
    std::string rows = Row("State", slot.Control ? "running" : "not running: " + slot.Problem);
    if (slot.Control) rows += Row("Version", VersionOf(services.Plugins, known.Input));
    if (slot.Library) rows += Row("Library", slot.Library->File().string());
    const std::string support(plugin::kSupportAddress);
    rows += "<tr><th>Support</th><td><a href=\"mailto:" + HtmlEscaped(support) + "\">" +
            HtmlEscaped(support) + "</a></td></tr>\r\n";
    PageResult page;
    page.Body = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscaped(title) +
                "</title></head><body>\r\n<h1>" + HtmlEscaped(title) + "</h1>\r\n<table>\r\n" + rows +
                "</table>\r\n<p><a href=\"" + known.PagePath + "\">The plug-in's page</a> &middot; "
                "<a href=\"/\">Zent host</a></p>\r\n</body></html>\r\n";
    return page;
}

}  // namespace

void AddAboutRoutes(Router& server, const RouteContext& context) {
    for (const KnownPlugin& known : kKnownPlugins) {
        const std::string about = std::string(plugin::kAboutPagePath) + known.ProgId;
        server.Get(about, [context, known](const Request&, Response& response) {
            HostServices services = context.Services;
            AnswerFromUiThread(context, response, [services, known] { return AboutPage(services, known); });
        });
        const std::string own = std::string(plugin::kPluginPagePath) + known.ProgId;
        server.Get(own, [known](const Request&, Response& response) {
            response.set_redirect(known.PagePath, 303);
        });
    }
}

}  // namespace zent::hosting::web
