// What lets a browser keep the host's page files: an entity tag and a modification time to
// revalidate with (a 304 instead of the file), and gzip where the browser takes it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "zent/hosting/web/WebMessages.h"

namespace zent::hosting::web {

// A strong entity tag of the bytes: a quoted 64-bit FNV-1a hash in hex. The gzip form of the
// same bytes is an entity of its own: its tag carries "-gzip" (compression is repeatable, so
// the plain bytes name it and a revalidation needs no compressing).
std::string EntityTag(std::string_view bytes, bool gzip = false);

// An HTTP date ("Tue, 05 Jan 2027 06:58:00 GMT") of a moment, to the second.
std::string HttpDate(std::chrono::system_clock::time_point when);

// Whether the request's conditional headers say its copy is the one it would get: an
// If-None-Match naming etag (or "*"); without one, an If-Modified-Since not before modified.
bool ClientHasIt(const Request& request, const std::string& etag, std::chrono::system_clock::time_point modified);

// Whether Accept-Encoding names gzip (or "*") with a weight above 0.
bool AcceptsGzip(const Request& request);

// The bytes gzip-compressed; std::nullopt when the library cannot.
std::optional<std::string> Gzipped(std::string_view bytes);

}  // namespace zent::hosting::web
