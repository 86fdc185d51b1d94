// The rules every request passes: listen addresses, loopback, the token, Host and Origin.
#include <gtest/gtest.h>

#include <fstream>

#include "ConfigFixture.h"
#include "zent/hosting/web/WebSecurity.h"

namespace zent::hosting {
namespace {

TEST(ListenAddresses, AreReadWithTheirPort) {
    struct Case { const char* text; bool ok; const char* host; int port; };
    const Case cases[] = {
        {"127.0.0.1:8080", true, "127.0.0.1", 8080}, {":9000", true, "127.0.0.1", 9000},
        {"[::1]:8080", true, "::1", 8080},          {"0.0.0.0:80", true, "0.0.0.0", 80},
        {"127.0.0.1", false, "", 0},                {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},          {"127.0.0.1:80a", false, "", 0},
        {"a b:80", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseListenAddress(c.text);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        if (parsed && c.ok) {
            EXPECT_EQ(parsed->Host, c.host) << c.text;
            EXPECT_EQ(parsed->Port, c.port) << c.text;
        }
    }
}

TEST(ListenAddresses, OnlyLoopbackIsLoopback) {
    for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "localhost", "LOCALHOST"})
        EXPECT_TRUE(IsLoopback(host)) << host;
    for (const char* host : {"0.0.0.0", "::", "192.168.1.5", "128.0.0.1", "example.org", ""})
        EXPECT_FALSE(IsLoopback(host)) << host;
}

TEST(AccessToken, ComparesWholeTexts) {
    EXPECT_TRUE(ConstantTimeEquals("secret-token-123", "secret-token-123"));
    EXPECT_FALSE(ConstantTimeEquals("secret-token-123", "secret-token-124"));
    EXPECT_FALSE(ConstantTimeEquals("secret-token-123", "secret-token-12"));
    EXPECT_FALSE(ConstantTimeEquals("secret-token-12", "secret-token-123"));
    EXPECT_FALSE(ConstantTimeEquals("", "x"));
    EXPECT_TRUE(ConstantTimeEquals("", ""));
}

TEST(AccessToken, IsReadFromTheFirstLineOfItsFileAndMustBeLongEnough) {
    fixture::TempFolder folder;
    const auto file = (folder.Path() / "token").string();
    std::string problem;
    EXPECT_FALSE(ReadTokenFile(file, problem));
    EXPECT_NE(problem.find("cannot read"), std::string::npos);
    std::ofstream(file) << "\n  0123456789abcdef-token  \nsecond\n";
    EXPECT_EQ(ReadTokenFile(file, problem), "0123456789abcdef-token");
    std::ofstream(file) << "short\n";
    EXPECT_FALSE(ReadTokenFile(file, problem));
    EXPECT_NE(problem.find("shorter"), std::string::npos);
}

RequestFacts Get(const std::string& host) {
    RequestFacts facts;
    facts.Method = "GET";
    facts.HostHeader = host;
    return facts;
}

TEST(RequestGuard, TheHostHeaderMustNameThisServer) {
    const RequestGuard guard(ServerHostNames({"127.0.0.1", 8080}), 8080, std::nullopt);
    for (const char* host : {"127.0.0.1:8080", "localhost:8080", "LocalHost:8080", "[::1]:8080"})
        EXPECT_EQ(guard.Check(Get(host)).Status, 0) << host;
    for (const char* host : {"evil.example:8080", "127.0.0.1:8081", "127.0.0.1", "", "localhost"})
        EXPECT_EQ(guard.Check(Get(host)).Status, 400) << host;
}

TEST(RequestGuard, APostFromAnotherOriginIsRefused) {
    const RequestGuard guard(ServerHostNames({"127.0.0.1", 8080}), 8080, std::nullopt);
    RequestFacts post = Get("127.0.0.1:8080");
    post.Method = "POST";
    EXPECT_EQ(guard.Check(post).Status, 0);  // no Origin: not sent by a page (curl, a script)
    post.Origin = "http://127.0.0.1:8080";
    EXPECT_EQ(guard.Check(post).Status, 0);
    post.Origin = "http://evil.example";
    EXPECT_EQ(guard.Check(post).Status, 403);
    post.Origin = "http://localhost:8080";  // another name of this server is another origin
    EXPECT_EQ(guard.Check(post).Status, 403);
    post.Origin = "null";
    EXPECT_EQ(guard.Check(post).Status, 403);
    post.Origin.clear();
    post.SecFetchSite = "cross-site";
    EXPECT_EQ(guard.Check(post).Status, 403);
    post.SecFetchSite = "same-origin";
    EXPECT_EQ(guard.Check(post).Status, 0);
}

TEST(RequestGuard, WithATokenEveryRequestMustCarryIt) {
    const std::string token = "0123456789abcdef-token";
    const RequestGuard guard(ServerHostNames({"192.0.2.7", 8080}), 8080, token);
    RequestFacts request = Get("192.0.2.7:8080");
    EXPECT_EQ(guard.Check(request).Status, 401);
    request.Authorization = "Bearer wrong-token-0123456789";
    EXPECT_EQ(guard.Check(request).Status, 401);
    request.Authorization = "Bearer " + token;
    EXPECT_EQ(guard.Check(request).Status, 0);
    EXPECT_FALSE(guard.Check(request).SetTokenCookie);
    request.Authorization.clear();
    request.Cookie = "other=1; zent_token=" + token;
    EXPECT_EQ(guard.Check(request).Status, 0);
    request.Cookie.clear();
    request.QueryToken = token;  // a link carrying the token: the browser keeps it as a cookie
    EXPECT_EQ(guard.Check(request).Status, 0);
    EXPECT_TRUE(guard.Check(request).SetTokenCookie);
}

}  // namespace
}  // namespace zent::hosting
