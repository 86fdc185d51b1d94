// A request head as any bytes ("METHOD /path?query HTTP/1.1", then "Name: value" lines), taken
// apart as the server hands it over and admitted or refused by the host's rules, with a token
// set: only a sound head gets through (one Host, one length, a length on every post, at most
// the headers the server takes), and only one that carries the token, names the server in its
// Host header and, for a post, comes from no origin or the server's own.
#include <cctype>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "RequestAdmission.h"
#include "zent/hosting/web/RequestHead.h"

namespace {

using zent::fuzz::Require;
using zent::hosting::web::Request;

const std::string kToken = "fuzz-token-0123456789";

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

Request RequestOf(const std::string& text) {
    Request request;
    const auto lines = Lines(text);
    if (lines.empty()) return request;
    const std::string& first = lines[0];
    const auto space = first.find(' ');
    request.method = first.substr(0, space);
    const std::string target = space == std::string::npos ? "" : first.substr(space + 1, first.find(' ', space + 1) - space - 1);
    const auto question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) request.params = zent::hosting::web::ParseFormFields(target.substr(question + 1));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].find(':');
        if (colon == std::string::npos || colon == 0) continue;
        std::string value = lines[i].substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        request.headers.emplace_back(lines[i].substr(0, colon), value);
    }
    return request;
}

std::size_t Count(const Request& request, const std::string& name) {
    std::size_t count = 0;
    for (const auto& [key, value] : request.headers) count += Lower(key) == name;
    return count;
}

bool NamesTheServer(const std::string& text) {
    const std::string lower = Lower(text);
    return lower.find("127.0.0.1") != std::string::npos || lower.find("localhost") != std::string::npos;
}

bool CarriesTheToken(const Request& request) {
    return request.get_header_value("Authorization").find(kToken) != std::string::npos ||
           request.get_header_value("Cookie").find(kToken) != std::string::npos ||
           request.get_param_value("token") == kToken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Request request = RequestOf(zent::fuzz::AsText(data, size));
    const zent::hosting::RequestGuard guard({"127.0.0.1", "localhost"}, 8080, kToken);
    const auto admission = zent::hosting::web::Admit(request, guard);
    const int s = admission.Status;
    Require(s == 0 || s == 400 || s == 401 || s == 403 || s == 411 || s == 413 || s == 431,
            "an unexpected status");
    if (s != 0) return 0;
    Require(request.headers.size() <= zent::hosting::kMostRequestHeaders, "too many headers were let through");
    Require(Count(request, "host") == 1, "a request without one Host header was let through");
    Require(Count(request, "content-length") <= 1, "a request with two lengths was let through");
    const bool chunked = Count(request, "transfer-encoding") > 0;
    Require(!(chunked && Count(request, "content-length") > 0), "a length beside a transfer coding was let through");
    if (request.method == "POST")
        Require(chunked || Count(request, "content-length") == 1, "a post without a length was let through");
    Require(CarriesTheToken(request), "a request without the token was let through");
    Require(NamesTheServer(request.get_header_value("Host")), "a request for another host was let through");
    if (request.method == "POST" && !request.get_header_value("Origin").empty())
        Require(NamesTheServer(request.get_header_value("Origin")), "a post from another origin was let through");
    return 0;
}
