#include "zent/hosting/web/RequestHead.h"

#include <charconv>

#include "zent/hosting/web/HeaderText.h"

namespace zent::hosting {
namespace {

std::vector<std::string> ValuesOf(const RequestHead& head, const std::string& lowerName) {
    std::vector<std::string> values;
    for (const auto& [name, value] : head.Headers)
        if (Lowered(name) == lowerName) values.push_back(Trimmed(value));
    return values;
}

bool IsDecimal(const std::string& text, unsigned long long& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

HeadVerdict CheckRequestHead(const RequestHead& head, std::size_t bodyLimit) {
    std::size_t headBytes = 0;
    for (const auto& [name, value] : head.Headers) headBytes += name.size() + value.size() + 4;
    if (head.Headers.size() > kMostRequestHeaders || headBytes > kLargestRequestHead)
        return {431, "The request has too many headers, or headers too large."};
    if (ValuesOf(head, "host").size() > 1) return {400, "The request names its host twice."};
    const auto lengths = ValuesOf(head, "content-length");
    const auto encodings = ValuesOf(head, "transfer-encoding");
    if (lengths.size() > 1) return {400, "The request gives its length twice."};
    if (!lengths.empty() && !encodings.empty())
        return {400, "The request gives both a length and a transfer coding."};
    if (encodings.size() > 1 || (encodings.size() == 1 && Lowered(encodings[0]) != "chunked"))
        return {400, "The only transfer coding taken is chunked."};
    unsigned long long length = 0;
    if (!lengths.empty() && !IsDecimal(lengths[0], length))
        return {400, "The request's length is not a number."};
    const bool hasBody = !lengths.empty() || !encodings.empty();
    if (head.Method == "POST" && !hasBody) return {411, "A post must give its length."};
    if (!lengths.empty() && length > bodyLimit) return {413, "The body is too large."};
    return {};
}

}  // namespace zent::hosting
