// POST /host/import: a remote definition posted to the host lands in the plug-ins'
// tovrel.cfg as zent-codes writes it; refusals, dry runs and oversized bodies leave the file
// byte for byte as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HostFixture.h"
#include "zent/hosting/web/WebSecurity.h"

namespace zent::hosting {
namespace {

using nlohmann::json;

// Posts definitions to a running host over HTTP and compares both the JSON answer and the text of
// tovrel.cfg. The fixture writes a starting configuration, installs the fakes into the same
// temporary folder and starts the host on it, so the host and the checks look at one file. Bodies
// come from the fixture folder as raw bytes. The accepted imports are judged by the exact text
// they leave in the file, the refused ones by a snapshot taken before the first request.
std::string Definition(const std::string& name) {
    // Binary mode keeps line ends and odd bytes as they are on disk, so the body posted is the
    // fixture byte for byte.
    std::ifstream in(std::string(ZENT_FORMATS_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ImportRoute : public ::testing::Test {
protected:
    // The configuration and the fakes go in before the host is created on the folder. A failed
    // ASSERT here makes GoogleTest skip the test body, so the tests can use host without checking
    // it.
    void SetUp() override {
        folder.WriteConfig(Definition("library.cfg"));
        testing::InstallFakes(folder.Path());
        host = std::make_unique<testing::HostThread>(testing::LoopbackOptions(folder.Path()));
        ASSERT_TRUE(host->Started()) << host->StartError();
    }
    httplib::Result Post(const std::string& query, const std::string& body) {
        // A fresh client for each call, kept in the fixture and replaced by the next Post.
        client = std::make_unique<httplib::Client>(host->Client());
        return client->Post(("/host/import" + query).c_str(), body, "text/plain");
    }
    // Members are destroyed in reverse order: the client first, then the host, then the folder, so
    // the folder object outlives the host that works in it.
    fixture::TempFolder folder;
    std::unique_ptr<testing::HostThread> host;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(ImportRoute, APostedRemoteBecomesASectionOfTheFile) {
    auto answer = Post("?format=lircd", Definition("reverse.conf"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << answer->body;
    const json body = json::parse(answer->body);
    EXPECT_TRUE(body["saved"].get<bool>());
    // Fatal, because the next line indexes element 0.
    ASSERT_EQ(body["written"].size(), 1u);
    EXPECT_EQ(body["written"][0]["section"], "RevAmp");
    // One search for the joined text proves more than four separate ones: the header, the comment,
    // GPROTO and SENDPLS must follow each other in this order, with CRLF ends and nothing between.
    EXPECT_NE(folder.ReadConfig().find("[RevAmp]\r\n# lircd.conf remote RevAmp\r\nGPROTO=0\r\nSENDPLS=562\r\n"),
              std::string::npos);
}

// A remote with buttons that cannot be stored is written without them, and the answer lists
// each with its reason, as zent-codes does; strict=1 refuses it whole.
TEST_F(ImportRoute, APartialImportListsTheButtonsLeftOut) {
    auto strict = Post("?format=lircd&strict=1", Definition("cases/partial.conf"));
    ASSERT_TRUE(strict);
    EXPECT_EQ(strict->status, 422) << strict->body;
    EXPECT_EQ(json::parse(strict->body)["refused"][0],
              "posted: remote \"Partial\": button \"VOL.UP\": Use only a-z, A-Z,'-','_' characters");
    auto answer = Post("?format=lircd", Definition("cases/partial.conf"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << answer->body;
    const json body = json::parse(answer->body);
    ASSERT_EQ(body["written"].size(), 1u);
    const json& leftOut = body["written"][0]["leftOut"];
    // Fatal, since indices 0 and 3 are read below.
    ASSERT_EQ(leftOut.size(), 4u) << answer->body;
    EXPECT_EQ(leftOut[0], (json{{"button", "VOL.UP"}, {"reason", "Use only a-z, A-Z,'-','_' characters"}}));
    // This name differs only in case from KEY_POWER, which the next check finds stored.
    EXPECT_EQ(leftOut[3]["button"], "key_power");
    EXPECT_NE(folder.ReadConfig().find("G101010010000,KEY_POWER\r\nG001010010000,KEY_MUTE\r\n"), std::string::npos);
}

TEST_F(ImportRoute, RefusalsDryRunsAndBadRequestsLeaveTheFileAlone) {
    // Read once and compared after each case, so a change made by one case also fails those after
    // it.
    const std::string before = folder.ReadConfig();
    struct Case {
        const char* Why;
        std::string Query;
        std::string Body;
        int Status;
        std::string Part;  // in the answer, where the host's guard does not answer first
    };
    const Case cases[] = {
        {"RCMM", "", Definition("rcmm.conf"), 422, "RCMM remotes cannot be expressed"},
        {"dry run", "?dry-run=1", Definition("reverse.conf"), 200, "\"dryRun\":true"},
        {"unknown format", "?format=wav", Definition("reverse.conf"), 400, "must be lircd, pronto or pulse"},
        {"empty body", "", "", 400, "the body holds no definition"},
        {"binary", "?format=lircd", Definition("binary.conf"), 422, "not a text file"},
        {"past the host's size limit", "", std::string(kLargestRequestBody + 1, '#'), 413, ""},
    };
    for (const Case& c : cases) {
        auto answer = Post(c.Query, c.Body);
        ASSERT_TRUE(answer) << c.Why;
        EXPECT_EQ(answer->status, c.Status) << c.Why << ": " << answer->body;
        // An empty Part means that only the status and the file are checked.
        if (!c.Part.empty()) {
            EXPECT_NE(answer->body.find(c.Part), std::string::npos) << c.Why << ": " << answer->body;
        }
        EXPECT_EQ(folder.ReadConfig(), before) << c.Why;
    }
}

}  // namespace
}  // namespace zent::hosting
