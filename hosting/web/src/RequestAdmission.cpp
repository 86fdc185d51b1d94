#include "RequestAdmission.h"

#include "zent/hosting/web/RequestHead.h"

namespace zent::hosting::web {
namespace {

RequestFacts FactsOf(const Request& request) {
    RequestFacts facts;
    facts.Method = request.method;
    facts.HostHeader = request.get_header_value("Host");
    facts.Origin = request.get_header_value("Origin");
    facts.SecFetchSite = request.get_header_value("Sec-Fetch-Site");
    facts.Authorization = request.get_header_value("Authorization");
    facts.Cookie = request.get_header_value("Cookie");
    facts.QueryToken = request.get_param_value("token");
    return facts;
}

}  // namespace

Admission Admit(const Request& request, const RequestGuard& guard) {
    const HeadVerdict head = CheckRequestHead({request.method, request.headers}, kLargestRequestBody);
    if (head.Status != 0) return {head.Status, head.Reason, false};
    const Verdict verdict = guard.Check(FactsOf(request));
    if (verdict.Status != 0) return {verdict.Status, verdict.Reason, false};
    return {0, {}, verdict.SetTokenCookie && guard.Token().has_value()};
}

}  // namespace zent::hosting::web
