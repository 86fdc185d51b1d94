// The browser page's files kept by the browser: revalidated with their tag or date (304),
// compressed where the browser takes gzip, each encoding with its own tag.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <string>

#include "ConfigFixture.h"
#include "HostFixture.h"
#include "PageCaching.h"
#include "RealPluginsHost.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;

// Checks the caching rules twice: first as plain functions on hand-made requests, then through a
// running host that serves the installed page files. The function tests use tables of header
// values with the expected verdict, for revalidation by tag or date and for the choice of gzip.
// The host test loads each file plain, again with its tag, then compressed, and unpacks the last
// with zlib to compare it with the first. The requests depend on each other, as the tag and body
// of the first load are what the later ones are measured by.
web::Request WithHeaders(std::initializer_list<std::pair<std::string, std::string>> headers) {
    web::Request request;
    for (const auto& h : headers) request.headers.push_back(h);
    return request;
}

TEST(PageCaching, WhatTheConditionalHeadersSay) {
    const std::string etag = web::EntityTag("body");
    // A fixed moment on a whole second. HTTP dates carry no fractions, so the date text stands for
    // exactly this time.
    const auto modified = std::chrono::system_clock::from_time_t(1'800'000'000);
    const std::string date = web::HttpDate(modified);
    EXPECT_EQ(date, "Fri, 15 Jan 2027 08:00:00 GMT");
    const struct {
        web::Request Request;
        bool Has;
    } cases[] = {
        {WithHeaders({}), false},
        {WithHeaders({{"If-None-Match", etag}}), true},
        {WithHeaders({{"If-None-Match", "\"other\", " + etag}}), true},
        {WithHeaders({{"If-None-Match", "W/" + etag}}), true},
        {WithHeaders({{"If-None-Match", "*"}}), true},
        {WithHeaders({{"If-None-Match", "\"other\""}}), false},
        // A tag that does not match wins over a date that would.
        {WithHeaders({{"If-None-Match", "\"other\""}, {"If-Modified-Since", date}}), false},
        {WithHeaders({{"If-Modified-Since", date}}), true},
        {WithHeaders({{"If-Modified-Since", web::HttpDate(modified - 1s)}}), false},
        {WithHeaders({{"If-Modified-Since", "yesterday"}}), false},
    };
    for (const auto& c : cases) {
        std::string shown;
        // Joins the headers into one text, so a failure names the case that caused it.
        for (const auto& [name, value] : c.Request.headers) shown += name + ": " + value + "; ";
        EXPECT_EQ(web::ClientHasIt(c.Request, etag, modified), c.Has) << shown;
    }
    // One letter of different case is enough to change the tag.
    EXPECT_NE(web::EntityTag("body"), web::EntityTag("bodY"));
}

// The table covers a list, upper case with a weight, the weight 0 that forbids gzip, the wildcard,
// another encoding, and a weight that is not a number, which counts as a refusal.
TEST(PageCaching, GzipOnlyWhereTheBrowserTakesIt) {
    const struct {
        const char* AcceptEncoding;
        bool Gzip;
    } cases[] = {
        {"", false},           {"gzip", true},        {"deflate, gzip", true}, {"GZIP;q=0.5", true},
        {"gzip;q=0", false},   {"*", true},           {"br", false},           {"gzip;q=x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(web::AcceptsGzip(WithHeaders({{"Accept-Encoding", c.AcceptEncoding}})), c.Gzip) << c.AcceptEncoding;
}

std::string Gunzipped(const std::string& bytes) {
    z_stream stream{};
    // 15 is the largest window and the added 16 makes zlib accept a gzip wrapper only, so a bare
    // zlib or deflate stream does not pass as gzip.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
    // Room for 1 MiB. A larger file would not reach the end of the stream in the single inflate
    // call and would come back as an empty string.
    std::string out(1 << 20, '\0');
    // The cast is there because zlib's next_in is not const by default; inflate only reads through
    // it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // Cuts the buffer to the bytes really written, as the zero filling would otherwise spoil the
    // comparison.
    out.resize(stream.total_out);
    inflateEnd(&stream);
    // A truncated or damaged stream gives an empty string, even if part of it was unpacked.
    return result == Z_STREAM_END ? out : std::string();
}

// The host with the page's files installed, as the install step puts them.
class PageFiles : public ::testing::Test {
protected:
    void SetUp() override { testing::StartRealPluginsHost(folder.Path(), host); }
    fixture::TempFolder folder;
    std::unique_ptr<testing::HostThread> host;
};

TEST_F(PageFiles, ASecondLoadIs304AndGzipIsTheSameFile) {
    auto client = host->Client();
    client.set_decompress(false);  // the bytes as they come, and no Accept-Encoding of its own
    for (const char* path : {"/app", "/app/app.css", "/app/app.js"}) {
        auto first = client.Get(path);
        ASSERT_TRUE(first) << path;
        ASSERT_EQ(first->status, 200) << path;
        const std::string etag = first->get_header_value("ETag");
        // Fatal, because the tag is sent back in the requests below.
        ASSERT_FALSE(etag.empty()) << path;
        EXPECT_FALSE(first->get_header_value("Last-Modified").empty()) << path;
        EXPECT_EQ(first->get_header_value("Vary"), "Accept-Encoding") << path;

        // Without Accept-Encoding, so the tag is offered for the same plain form it came with.
        auto again = client.Get(path, {{"If-None-Match", etag}});
        ASSERT_TRUE(again) << path;
        EXPECT_EQ(again->status, 304) << path;
        EXPECT_TRUE(again->body.empty()) << path;

        auto compressed = client.Get(path, {{"Accept-Encoding", "gzip"}});
        ASSERT_TRUE(compressed) << path;
        EXPECT_EQ(compressed->status, 200) << path;
        EXPECT_EQ(compressed->get_header_value("Content-Encoding"), "gzip") << path;
        EXPECT_LT(compressed->body.size(), first->body.size()) << path;
        // Works on the raw bytes because decompression is off in the client; otherwise the body
        // could arrive already unpacked.
        EXPECT_EQ(Gunzipped(compressed->body), first->body) << path;
        // The compressed entity has a tag of its own: the plain one does not revalidate it.
        EXPECT_NE(compressed->get_header_value("ETag"), etag) << path;
        auto plainTag = client.Get(path, {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
        ASSERT_TRUE(plainTag) << path;
        EXPECT_EQ(plainTag->status, 200) << path;
    }
}

}  // namespace
}  // namespace zent::hosting
