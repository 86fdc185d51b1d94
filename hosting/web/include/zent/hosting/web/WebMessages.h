// The host's own request, response and route table. The member names follow the ones the route
// files have always used (has_param, get_param_value, set_content, ...), so a route is written
// the same whichever server library carries it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zent::hosting::web {

using FieldList = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method;
    std::string path;  // decoded, without the query
    std::string body;  // as it came, at most the body limit
    FieldList headers;
    // The query's fields, then (for a form post) the body's, each decoded.
    std::multimap<std::string, std::string> params;

    bool has_param(const std::string& name) const { return params.count(name) != 0; }
    // The first value of that field; empty when absent.
    std::string get_param_value(const std::string& name) const;
    // The first header of that name, whatever its letter case; empty when absent.
    std::string get_header_value(const std::string& name) const;
    bool has_header(const std::string& name) const;
};

struct Response;
// Work that must run on the UI thread; it fills the response there.
using UiWork = std::function<void(Response&)>;

struct Response {
    int status = 200;
    std::string body;
    std::string content_type = "text/plain; charset=utf-8";
    FieldList headers;
    // Set by a route that needs the UI thread: the server hands this over without holding one
    // of its own threads, and answers once it has run (or with 503 when it could not).
    UiWork on_ui_thread;

    void set_content(std::string content, const char* type) {
        body = std::move(content);
        content_type = type;
    }
    void set_header(const std::string& name, const std::string& value) {
        headers.emplace_back(name, value);
    }
    void set_redirect(const std::string& location, int code = 302) {
        status = code;
        set_header("Location", location);
    }
};

using Handler = std::function<void(const Request&, Response&)>;

// Routes by method and exact path. GET routes also answer HEAD.
class Router {
public:
    void Get(const std::string& path, Handler handler);
    void Post(const std::string& path, Handler handler);
    // The route's answer; 404 for a path no route has, 405 for a method it does not take.
    void Route(const Request& request, Response& response) const;
    // Whether a route of this method exists for the path (HEAD counts as GET).
    bool Has(const std::string& method, const std::string& path) const;

private:
    std::map<std::pair<std::string, std::string>, Handler> m_routes;
};

// "a=1&b=x%20y" as decoded fields, in order; '+' stands for a space.
std::multimap<std::string, std::string> ParseFormFields(const std::string& text);
// %XX and '+' decoded; a '%' that does not start two hex digits is kept as it is.
std::string FormDecoded(const std::string& text);

}  // namespace zent::hosting::web
