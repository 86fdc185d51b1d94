// The host's own browser page: one HTML document with its style sheet and script, read from
// the page folder the install step fills. Served on the server thread: nothing of a plug-in
// is touched, the page asks the host's routes for everything it shows. A browser revalidates
// its copy (ETag, Last-Modified: 304) and gets gzip where it takes it.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "PageCaching.h"
#include "WebRouting.h"

namespace zent::hosting::web {
namespace {

struct PageFile {
    const char* Route;
    const char* File;
    const char* ContentType;
};

constexpr PageFile kPageFiles[] = {
    {"/app", "index.html", "text/html; charset=utf-8"},
    {"/app/app.css", "app.css", "text/css; charset=utf-8"},
    {"/app/app.js", "app.js", "text/javascript; charset=utf-8"},
};

struct ReadFile {
    PageResult Page;
    std::chrono::system_clock::time_point Modified;
};

ReadFile ReadPageFile(const std::filesystem::path& folder, const PageFile& file) {
    std::ifstream in(folder / file.File, std::ios::binary);
    if (!in)
        return {ErrorPage(404, "No browser page",
                          "The page's files are not in " + folder.string() + "; run zent-host --init."),
                {}};
    std::ostringstream text;
    text << in.rdbuf();
    ReadFile read;
    read.Page.ContentType = file.ContentType;
    read.Page.Body = text.str();
    struct stat found {};
    if (::stat((folder / file.File).c_str(), &found) == 0)
        read.Modified = std::chrono::system_clock::from_time_t(found.st_mtime);
    return read;
}

void SetPageHeaders(Response& response) {
    // The page shows live state: a kept copy is checked against the host's on every load
    // (a 304 when it is the same), never used unasked.
    response.set_header("Cache-Control", "no-cache");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Content-Security-Policy", "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
}

// The file, or 304 when the browser's copy is it; compressed where the browser takes gzip.
// Each encoding is an entity of its own, with its own tag.
void AnswerPageFile(const Request& request, Response& response, ReadFile read) {
    SetPageHeaders(response);
    if (read.Page.Status != 200) return Send(response, read.Page);
    response.set_header("Vary", "Accept-Encoding");
    response.set_header("Last-Modified", HttpDate(read.Modified));
    const bool gzip = AcceptsGzip(request);
    if (const std::string etag = EntityTag(read.Page.Body, gzip); ClientHasIt(request, etag, read.Modified)) {
        response.set_header("ETag", etag);
        response.status = 304;
        response.set_content("", read.Page.ContentType.c_str());
        return;
    }
    // Compressed only when it is sent; should the library fail, the plain file goes, its tag with it.
    std::optional<std::string> compressed = gzip ? Gzipped(read.Page.Body) : std::nullopt;
    response.set_header("ETag", EntityTag(read.Page.Body, compressed.has_value()));
    if (compressed) {
        read.Page.Body = std::move(*compressed);
        response.set_header("Content-Encoding", "gzip");
    }
    Send(response, read.Page);
}

}  // namespace

void AddAppRoutes(Router& server, const RouteContext& context) {
    const std::filesystem::path folder = context.PageFolder;
    for (const PageFile& file : kPageFiles) {
        server.Get(file.Route, [folder, file](const Request& request, Response& response) {
            AnswerPageFile(request, response, ReadPageFile(folder, file));
        });
    }
}

}  // namespace zent::hosting::web
