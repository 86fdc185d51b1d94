// Whether a request, its head read, may go on to its body and its route: the head's own rules
// first (nothing ambiguous, nothing too large), then the guard's (Host, token, Origin).
#pragma once

#include <string>

#include "zent/hosting/web/WebMessages.h"
#include "zent/hosting/web/WebSecurity.h"

namespace zent::hosting::web {

struct Admission {
    int Status = 0;  // 0: admitted; else the status of the refusal
    std::string Reason;
    bool SetTokenCookie = false;  // admitted by a "?token=" link: the answer sets the cookie
};

// request: its method, path, query fields and headers (its body is not read yet).
Admission Admit(const Request& request, const RequestGuard& guard);

}  // namespace zent::hosting::web
