// The rules every request to the host's web server passes before any route runs:
//  - the Host header must name this server (a page cannot reach it by a rebound DNS name);
//  - when the server listens on an address that is not loopback, every request carries the
//    access token (header "Authorization: Bearer TOKEN", or the cookie a "?token=" link set),
//    compared in constant time; a wrong or missing one is refused with 401;
//  - a POST that a page of another origin sends is refused with 403, so no other site can
//    make the host send infrared commands;
//  - bodies over the limit are refused with 413 (the server's payload limit).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zent::hosting {

inline constexpr std::size_t kLargestRequestBody = 64 * 1024;
inline constexpr const char* kTokenCookie = "zent_token";

struct ListenAddress {
    std::string Host = "127.0.0.1";
    int Port = 8080;
};

// "ADDR:PORT", "[v6]:PORT" or ":PORT"; nullopt when it is not one.
std::optional<ListenAddress> ParseListenAddress(const std::string& text);
// 127.0.0.0/8, ::1 and "localhost".
bool IsLoopback(const std::string& host);

// Equal texts, compared in a time that does not depend on where they differ.
bool ConstantTimeEquals(const std::string& a, const std::string& b);

// The first non-empty line of a token file, without surrounding blanks; nullopt when the
// file cannot be read or holds no token. Tokens shorter than 16 characters are refused.
inline constexpr std::size_t kShortestToken = 16;
std::optional<std::string> ReadTokenFile(const std::string& path, std::string& problem);

struct RequestFacts {
    std::string Method;
    std::string HostHeader;
    std::string Origin;         // empty when absent
    std::string SecFetchSite;   // empty when absent
    std::string Authorization;  // empty when absent
    std::string Cookie;         // empty when absent
    std::string QueryToken;     // the "token" parameter, empty when absent
};

struct Verdict {
    int Status = 0;  // 0: allowed; else the status to answer with
    std::string Reason;
    bool SetTokenCookie = false;  // a valid "?token=" was given: remember it for the browser
};

class RequestGuard {
public:
    // hostNames: the names a Host header may carry (each with ":PORT" added, and bare for
    // port 80). token: required on every request when set.
    RequestGuard(std::vector<std::string> hostNames, int port, std::optional<std::string> token);

    Verdict Check(const RequestFacts& request) const;
    const std::optional<std::string>& Token() const { return m_token; }

private:
    bool HostAllowed(const std::string& hostHeader) const;
    bool TokenGiven(const RequestFacts& request, bool& fromQuery) const;

    std::vector<std::string> m_hosts;
    std::optional<std::string> m_token;
};

// The Host header names a loopback server may be reached by, or the listen address itself.
std::vector<std::string> ServerHostNames(const ListenAddress& listen);

}  // namespace zent::hosting
