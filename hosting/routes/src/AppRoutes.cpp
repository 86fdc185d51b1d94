// The host's own browser page: one HTML document with its style sheet and script, read from
// the page folder the install step fills. Served on the server thread: nothing of a plug-in
// is touched, the page asks the host's routes for everything it shows.
#include <fstream>
#include <sstream>
#include <string>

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

PageResult ReadPageFile(const std::filesystem::path& folder, const PageFile& file) {
    std::ifstream in(folder / file.File, std::ios::binary);
    if (!in)
        return ErrorPage(404, "No browser page",
                         "The page's files are not in " + folder.string() + "; run zent-host --init.");
    std::ostringstream text;
    text << in.rdbuf();
    PageResult page;
    page.ContentType = file.ContentType;
    page.Body = text.str();
    return page;
}

}  // namespace

void AddAppRoutes(Router& server, const RouteContext& context) {
    const std::filesystem::path folder = context.PageFolder;
    for (const PageFile& file : kPageFiles) {
        server.Get(file.Route, [folder, file](const Request&, Response& response) {
            Send(response, ReadPageFile(folder, file));
            // The page shows live state: a cached copy could be of another version.
            response.set_header("Cache-Control", "no-cache");
            response.set_header("X-Content-Type-Options", "nosniff");
            response.set_header("Content-Security-Policy",
                                "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
        });
    }
}

}  // namespace zent::hosting::web
