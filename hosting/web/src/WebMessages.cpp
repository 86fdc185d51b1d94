#include "zent/hosting/web/WebMessages.h"

#include <algorithm>
#include <cctype>

namespace zent::hosting::web {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Request::get_param_value(const std::string& name) const {
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

std::string Request::get_header_value(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

bool Request::has_header(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& field) { return SameName(field.first, name); });
}

void Router::Get(const std::string& path, Handler handler) {
    m_routes[{"GET", path}] = std::move(handler);
}

void Router::Post(const std::string& path, Handler handler) {
    m_routes[{"POST", path}] = std::move(handler);
}

bool Router::Has(const std::string& method, const std::string& path) const {
    return m_routes.count({method == "HEAD" ? "GET" : method, path}) != 0;
}

void Router::Route(const Request& request, Response& response) const {
    const auto found = m_routes.find({request.method == "HEAD" ? "GET" : request.method, request.path});
    if (found != m_routes.end()) return found->second(request, response);
    const bool pathKnown = Has("GET", request.path) || Has("POST", request.path);
    response.status = pathKnown ? 405 : 404;
    response.set_content(pathKnown ? "Method Not Allowed" : "Not Found", "text/plain; charset=utf-8");
    if (pathKnown) response.set_header("Allow", Has("GET", request.path) ? "GET, HEAD" : "POST");
}

std::string FormDecoded(const std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

std::multimap<std::string, std::string> ParseFormFields(const std::string& text) {
    std::multimap<std::string, std::string> fields;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('&', at), text.size());
        const std::string pair = text.substr(at, end - at);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            if (equals == std::string::npos) fields.emplace(FormDecoded(pair), std::string());
            else fields.emplace(FormDecoded(pair.substr(0, equals)), FormDecoded(pair.substr(equals + 1)));
        }
        at = end + 1;
    }
    return fields;
}

}  // namespace zent::hosting::web
