#include "WebRouting.h"

#include <exception>

namespace zent::hosting::web {

void AnswerFromUiThread(const RouteContext&, Response& response,
                        std::function<PageResult()> call) {
    response.on_ui_thread = [call = std::move(call)](Response& answer) {
        try {
            Send(answer, call());
        } catch (const std::exception& e) {
            Send(answer, ErrorPage(500, "The plug-in call failed", e.what()));
        } catch (...) {
            Send(answer, ErrorPage(500, "The plug-in call failed", "unknown failure"));
        }
    };
}

}  // namespace zent::hosting::web
