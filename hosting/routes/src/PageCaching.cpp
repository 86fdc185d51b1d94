#include "PageCaching.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

#include "zent/hosting/web/HeaderText.h"

namespace zent::hosting::web {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
// zlib's window bits plus 16: a gzip header and trailer instead of zlib's.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;

// The comma-separated items of a header value, each trimmed.
std::vector<std::string> Items(const std::string& value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string item = Trimmed(value.substr(start, comma - start));
        if (!item.empty()) items.push_back(item);
        start = comma + 1;
    }
    return items;
}

std::optional<std::time_t> ParseHttpDate(const std::string& text) {
    std::tm parts{};
    const char* end = ::strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    if (end == nullptr || *end != '\0') return std::nullopt;
    return ::timegm(&parts);
}

// The weight of an Accept-Encoding item ("gzip;q=0.5"): 1 unless a q says otherwise.
double Weight(const std::string& item) {
    const std::size_t q = Lowered(item).find(";q=");
    if (q == std::string::npos) return 1.0;
    try {
        return std::stod(item.substr(q + 3));
    } catch (const std::exception&) {
        return 0.0;  // a weight that is no number takes nothing
    }
}

}  // namespace

std::string EntityTag(std::string_view bytes, bool gzip) {
    std::uint64_t hash = kFnvOffset;
    for (const unsigned char c : bytes) hash = (hash ^ c) * kFnvPrime;
    char text[32];
    std::snprintf(text, sizeof text, "\"%016llx%s\"", static_cast<unsigned long long>(hash), gzip ? "-gzip" : "");
    return text;
}

std::string HttpDate(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

bool ClientHasIt(const Request& request, const std::string& etag, std::chrono::system_clock::time_point modified) {
    if (request.has_header("If-None-Match")) {
        for (const std::string& item : Items(request.get_header_value("If-None-Match"))) {
            // A weak comparison, as for a GET: W/"x" names the same entity as "x".
            const std::string tag = item.rfind("W/", 0) == 0 ? item.substr(2) : item;
            if (tag == "*" || tag == etag) return true;
        }
        return false;
    }
    if (!request.has_header("If-Modified-Since")) return false;
    const std::optional<std::time_t> since = ParseHttpDate(request.get_header_value("If-Modified-Since"));
    return since && std::chrono::system_clock::to_time_t(modified) <= *since;
}

bool AcceptsGzip(const Request& request) {
    for (const std::string& item : Items(request.get_header_value("Accept-Encoding"))) {
        const std::string coding = Lowered(Trimmed(item.substr(0, item.find(';'))));
        if ((coding == "gzip" || coding == "*") && Weight(item) > 0.0) return true;
    }
    return false;
}

std::optional<std::string> Gzipped(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace zent::hosting::web
