// The answers the server and the routes give alike: error pages, the token prompt, JSON.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "zent/hosting/web/WebMessages.h"

namespace zent::hosting::web {

// What a plug-in call on the UI thread produced.
struct PageResult {
    int Status = 200;
    std::string ContentType = "text/html; charset=utf-8";
    std::string Body;
};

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

}  // namespace zent::hosting::web
