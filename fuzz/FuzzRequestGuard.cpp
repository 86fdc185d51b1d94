// A request's Host, Origin, token and cookie as any bytes (one field a line), checked by the
// host's guard with a token set: only a request that carries the token is let through, only a
// post from no origin or the server's own, and only with a Host header naming the server.
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "zent/hosting/WebSecurity.h"

namespace {

using zent::fuzz::Require;
using zent::hosting::RequestFacts;

const std::string kToken = "fuzz-token-0123456789";

RequestFacts FactsOf(const std::string& text) {
    std::vector<std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) fields.push_back(line);
    fields.resize(7);
    RequestFacts facts;
    facts.Method = fields[0];
    facts.HostHeader = fields[1];
    facts.Origin = fields[2];
    facts.SecFetchSite = fields[3];
    facts.Authorization = fields[4];
    facts.Cookie = fields[5];
    facts.QueryToken = fields[6];
    return facts;
}

// Host names are compared without regard to letter case.
bool NamesTheServer(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("127.0.0.1") != std::string::npos || text.find("localhost") != std::string::npos;
}

bool CarriesTheToken(const RequestFacts& facts) {
    return facts.Authorization.find(kToken) != std::string::npos ||
           facts.Cookie.find(kToken) != std::string::npos || facts.QueryToken == kToken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RequestFacts facts = FactsOf(zent::fuzz::AsText(data, size));
    const zent::hosting::RequestGuard guard({"127.0.0.1", "localhost"}, 8080, kToken);
    const zent::hosting::Verdict verdict = guard.Check(facts);
    Require(verdict.Status == 0 || verdict.Status == 400 || verdict.Status == 401 || verdict.Status == 403,
            "an unexpected status");
    if (verdict.Status != 0) return 0;
    Require(CarriesTheToken(facts), "a request without the token was let through");
    Require(NamesTheServer(facts.HostHeader), "a request for another host was let through");
    if (facts.Method == "POST" && !facts.Origin.empty())
        Require(NamesTheServer(facts.Origin), "a post from another origin was let through");
    return 0;
}
