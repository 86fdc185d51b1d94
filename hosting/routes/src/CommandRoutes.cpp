// The stored commands and the host's send, for scripts and the browser page:
//   GET  /host/commands   the protocols and their commands as JSON
//   POST /host/send       protocol, command, zone (0..8, default 0), count (default 1);
//                         hold=start sends again and again until hold=stop
// Each call runs on the UI thread (the command service's own hand-off then runs at once), so
// no server thread waits for a send.
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "WebRouting.h"
#include "zent/hosting/plugins/CommandService.h"

namespace zent::hosting::web {
namespace {

using nlohmann::json;

void Answer(Response& response, int status, const json& body) { Send(response, JsonResult(status, body)); }

// A whole number parameter, fallback when absent; nullopt when it is not a number.
std::optional<int> NumberParam(const Request& request, const char* name, int fallback) {
    if (!request.has_param(name)) return fallback;
    const std::string text = request.get_param_value(name);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

json CommandsJson(const std::vector<host::StoredProtocol>& protocols) {
    json list = json::array();
    for (const host::StoredProtocol& protocol : protocols) {
        json commands = json::array();
        for (const host::StoredCommand& command : protocol.Commands)
            commands.push_back({{"name", command.Name}, {"code", command.Code}});
        list.push_back({{"name", protocol.Name}, {"kind", protocol.Kind}, {"commands", commands}});
    }
    return {{"protocols", list}};
}

int StatusOfRefusal(CallRefusal refusal) {
    switch (refusal) {
        case CallRefusal::None: return 200;
        case CallRefusal::Invalid: return 400;
        case CallRefusal::NoSuchCommand: return 404;
        case CallRefusal::NotRunning:
        case CallRefusal::NoAnswer: return 503;
    }
    return 500;
}

PageResult CallPage(const CallResult& result) {
    if (!result.Made) return JsonResult(StatusOfRefusal(result.Refusal), {{"error", result.Problem}});
    return JsonResult(200, {{"sent", result.Outcome.Status == 1},
                          {"status", result.Outcome.Status},
                          {"line", result.Outcome.Line}});
}

void PostSend(const RouteContext& context, CommandService& commands, const Request& request,
              Response& response) {
    SendRequest send;
    send.Protocol = Param(request, "protocol");
    send.Command = Param(request, "command");
    send.Origin = "web";
    const std::string hold = Param(request, "hold");
    if (hold == "stop")
        return AnswerFromUiThread(context, response, [&commands, send] {
            return JsonResult(200, {{"stopped", commands.HoldStop(send.Protocol, send.Command)}});
        });
    const auto zone = NumberParam(request, "zone", 0);
    const auto count = NumberParam(request, "count", 1);
    if (!zone || !count)
        return Answer(response, 400, {{"error", "\"zone\" and \"count\" are whole numbers"}});
    if (!hold.empty() && hold != "start")
        return Answer(response, 400, {{"error", "\"hold\" is start or stop"}});
    send.Zone = *zone;
    send.Count = *count;
    const bool start = hold == "start";
    AnswerFromUiThread(context, response, [&commands, send, start] {
        return CallPage(start ? commands.HoldStart(send) : commands.Send(send));
    });
}

}  // namespace

void AddCommandRoutes(Router& server, const RouteContext& context) {
    CommandService* commands = context.Services.Commands;
    if (commands == nullptr) return;
    server.Get("/host/commands", [context, commands](const Request&, Response& response) {
        AnswerFromUiThread(context, response, [commands] {
            const auto stored = commands->StoredCommands();
            if (!stored)
                return JsonResult(503, {{"error", "the output plug-in is not running or did not answer"}});
            return JsonResult(200, CommandsJson(*stored));
        });
    });
    server.Post("/host/send", [context, commands](const Request& request, Response& response) {
        PostSend(context, *commands, request, response);
    });
}

}  // namespace zent::hosting::web
