// The rules a request's head must pass before its body is read or any route runs: nothing
// ambiguous (a second Host, a second Content-Length, a length beside a chunked body), no head
// larger than the server keeps, and every post says how long it is and stays within the limit.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zent::hosting {

inline constexpr std::size_t kMostRequestHeaders = 100;
inline constexpr std::size_t kLargestRequestHead = 64 * 1024;

struct RequestHead {
    std::string Method;
    std::vector<std::pair<std::string, std::string>> Headers;  // in the order they came
};

struct HeadVerdict {
    int Status = 0;  // 0: the head is sound; else 400, 411, 413 or 431
    std::string Reason;
};

// bodyLimit: the largest body any route takes.
HeadVerdict CheckRequestHead(const RequestHead& head, std::size_t bodyLimit);

}  // namespace zent::hosting
