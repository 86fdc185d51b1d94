// The event log as JSON, newest last; "?after=N" gives only what came after entry N, so a
// client polls with the "last" it was given.
#include <charconv>
#include <cstdint>

#include "WebRouting.h"
#include "zent/hosting/bus/EventLog.h"

namespace zent::hosting::web {

void AddLogRoutes(Router& server, const RouteContext& context) {
    server.Get("/log", [context](const Request& request, Response& response) {
        std::uint64_t after = 0;
        if (request.has_param("after")) {
            const std::string text = request.get_param_value("after");
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), after);
            if (error != std::errc() || end != text.data() + text.size()) {
                Send(response, ErrorPage(400, "Bad log cursor",
                                         "\"after\" must be a whole number, such as 0."));
                return;
            }
        }
        const EventLog& log = context.Services.Log;
        const std::uint64_t last = log.LastSequence();
        SendJson(response, 200, LogJson(log.After(after), last));
    });
}

}  // namespace zent::hosting::web
