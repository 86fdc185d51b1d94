// POST /host/import: a remote definition (lircd.conf, Pronto hex, pulse/space text) posted as
// the body, or as the form field "file", imported into the plug-ins' tovrel.cfg as zent-codes
// does it. Query: format=lircd|pronto|pulse, name=N, dry-run=1, clash=rename|replace,
// strict=1 (a remote with a button that cannot be stored is refused whole). The
// host's request guard (size, origin, token) has passed before; the work runs on the UI
// thread, where the plug-ins write the same file.
#include <nlohmann/json.hpp>

#include "WebRouting.h"
#include "zent/engine/ZentError.h"
#include "zent/formats/ImportRun.h"
#include "zent/sim/SimKavrin.h"

namespace zent::hosting::web {
namespace {

using nlohmann::json;

struct ImportCall {
    std::string Text;
    formats::ImportRequest Request;
};

// The call the request asks for, or why it is a bad one.
std::optional<ImportCall> ReadCall(const Request& request, std::string& why) {
    ImportCall call;
    call.Text = request.has_param("file") ? request.get_param_value("file") : request.body;
    if (call.Text.empty()) why = "the body holds no definition";
    const std::string format = Param(request, "format");
    if (!format.empty()) {
        call.Request.Format = formats::FormatNamed(format);
        if (!call.Request.Format) why = "\"format\" must be lircd, pronto or pulse";
    }
    if (request.has_param("name")) call.Request.Name = Param(request, "name");
    call.Request.DryRun = Param(request, "dry-run") == "1";
    if (Param(request, "strict") == "1") call.Request.OnFailedButton = formats::FailedButtons::RefuseRemote;
    const std::string clash = Param(request, "clash");
    if (clash == "rename") {
        call.Request.OnClash = formats::ClashRule::Rename;
    } else if (clash == "replace") {
        call.Request.OnClash = formats::ClashRule::Replace;
    } else if (!clash.empty()) {
        why = "\"clash\" must be rename or replace";
    }
    if (!why.empty()) return std::nullopt;
    return call;
}

// The buttons a written remote went without, each with its reason, as zent-codes lists them.
json LeftOut(const formats::PlanOutcome& out) {
    json buttons = json::array();
    for (const formats::LeftOutButton& button : out.LeftOut) buttons.push_back({{"button", button.Name}, {"reason", button.Reason}});
    return buttons;
}

PageResult Import(const std::filesystem::path& folder, const ImportCall& call) {
    sim::SimKavrin unused;  // loading, editing and saving the file drive nothing
    engine::ZentMod mod(folder, unused);
    try {
        mod.LoadConfig();
        if (engine::FindAfter("[General]", mod.ConfigText, 1) == 0)
            return JsonResult(500, {{"error", "tovrel.cfg has no [General] section"}});
        mod.ReadGeneralSettings();
        const formats::ImportReport report = formats::RunImport(mod, {{"posted", call.Text}}, call.Request);
        json written = json::array();
        for (const formats::PlanOutcome& out : report.Written) {
            json entry = {{"source", out.Source},
                          {"section", out.SectionName},
                          {"decisions", out.Decisions},
                          {"leftOut", LeftOut(out)}};
            if (call.Request.DryRun) entry["text"] = out.SectionText;
            written.push_back(entry);
        }
        return JsonResult(report.Refusals.empty() ? 200 : 422, {{"written", written},
                                                          {"refused", report.Refusals},
                                                          {"saved", report.Saved},
                                                          {"dryRun", call.Request.DryRun}});
    } catch (const engine::ZentError& e) {
        return JsonResult(500, {{"error", "tovrel.cfg: " + e.Description}});
    }
}

}  // namespace

void AddImportRoutes(Router& server, const RouteContext& context) {
    server.Post("/host/import", [context](const Request& request, Response& response) {
        std::string why;
        const std::optional<ImportCall> call = ReadCall(request, why);
        if (!call) return Send(response, JsonResult(400, {{"error", why}}));
        const std::filesystem::path folder = context.Services.DataFolder;
        AnswerFromUiThread(context, response, [folder, call = *call] { return Import(folder, call); });
    });
}

}  // namespace zent::hosting::web
