#include "zent/hosting/web/WebSecurity.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "zent/hosting/web/HeaderText.h"

namespace zent::hosting {
namespace {

// The value of one cookie in a Cookie header, empty when absent.
std::string CookieValue(const std::string& header, const std::string& name) {
    std::size_t at = 0;
    while (at < header.size()) {
        const auto end = std::min(header.find(';', at), header.size());
        const std::string pair = Trimmed(header.substr(at, end - at));
        if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

std::optional<int> PortNumber(const std::string& text) {
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const int port = std::stoi(text);
    if (port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string host = text.substr(0, colon);
    const auto port = PortNumber(text.substr(colon + 1));
    if (!port) return std::nullopt;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host.empty()) host = "127.0.0.1";
    if (host.find_first_of(" /[]") != std::string::npos) return std::nullopt;
    return ListenAddress{host, *port};
}

bool IsLoopback(const std::string& host) {
    if (Lowered(host) == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

bool ConstantTimeEquals(const std::string& a, const std::string& b) {
    // Every byte of the longer text is visited, whatever the texts hold.
    const std::size_t length = std::max(a.size(), b.size());
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}

std::optional<std::string> ReadTokenFile(const std::string& path, std::string& problem) {
    std::ifstream in(path);
    if (!in) {
        problem = "cannot read the token file " + path;
        return std::nullopt;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::string token = Trimmed(line);
        if (token.empty()) continue;
        if (token.size() < kShortestToken) {
            problem = "the token in " + path + " is shorter than " +
                      std::to_string(kShortestToken) + " characters";
            return std::nullopt;
        }
        return token;
    }
    problem = "the token file " + path + " holds no token";
    return std::nullopt;
}

RequestGuard::RequestGuard(std::vector<std::string> hostNames, int port,
                           std::optional<std::string> token)
    : m_token(std::move(token)) {
    for (const std::string& name : hostNames) {
        const std::string lower = Lowered(name);
        const std::string bracketed =
            lower.find(':') != std::string::npos ? "[" + lower + "]" : lower;
        m_hosts.push_back(bracketed + ":" + std::to_string(port));
        if (port == 80) m_hosts.push_back(bracketed);
    }
}

bool RequestGuard::HostAllowed(const std::string& hostHeader) const {
    const std::string given = Lowered(Trimmed(hostHeader));
    return std::find(m_hosts.begin(), m_hosts.end(), given) != m_hosts.end();
}

bool RequestGuard::TokenGiven(const RequestFacts& request, bool& fromQuery) const {
    fromQuery = false;
    const std::string& token = *m_token;
    const std::string bearer = "Bearer ";
    bool ok = false;
    // Each way is compared in full, so the time does not tell which one was tried.
    if (request.Authorization.rfind(bearer, 0) == 0)
        ok |= ConstantTimeEquals(request.Authorization.substr(bearer.size()), token);
    ok |= ConstantTimeEquals(CookieValue(request.Cookie, kTokenCookie), token);
    if (ConstantTimeEquals(request.QueryToken, token)) {
        ok = true;
        fromQuery = true;
    }
    return ok;
}

Verdict RequestGuard::Check(const RequestFacts& request) const {
    if (!HostAllowed(request.HostHeader))
        return {400, "The Host header does not name this server.", false};
    bool fromQuery = false;
    if (m_token && !TokenGiven(request, fromQuery))
        return {401, "A valid access token is needed.", false};
    if (request.Method == "POST") {
        const std::string own = "http://" + Lowered(Trimmed(request.HostHeader));
        const bool foreignOrigin = !request.Origin.empty() && Lowered(request.Origin) != own;
        const std::string site = Lowered(request.SecFetchSite);
        const bool foreignSite = !site.empty() && site != "same-origin" && site != "none";
        if (foreignOrigin || foreignSite)
            return {403, "A page of another origin may not post to this server.", false};
    }
    return {0, {}, fromQuery};
}

std::vector<std::string> ServerHostNames(const ListenAddress& listen) {
    std::vector<std::string> names;
    const bool wildcard = listen.Host == "0.0.0.0" || listen.Host == "::";
    if (IsLoopback(listen.Host) || wildcard) names = {"127.0.0.1", "localhost", "::1"};
    if (wildcard) {
        // Reached from elsewhere by the machine's own name.
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') names.emplace_back(name);
    } else if (std::find(names.begin(), names.end(), listen.Host) == names.end()) {
        names.push_back(listen.Host);
    }
    return names;
}

}  // namespace zent::hosting
