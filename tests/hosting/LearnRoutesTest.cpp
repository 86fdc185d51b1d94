// Learning a key over HTTP, with both real plug-ins loaded on the simulated interface: the
// learn started, a virtual remote press captured and stored, the manager's refusals with
// their status, a cancel that leaves monitoring on, bad requests, another origin refused,
// and the browser page's files served once installed.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "HostFixture.h"
#include "RealPluginsHost.h"
#include "zent/hosting/plugins/Install.h"

namespace zent::hosting {
namespace {

using nlohmann::json;

// Drives a learn from start to store through the host's routes, with a simulated key press in
// place of a real remote. A test posts to /host/learn, sends pulse/space text to /sim/remote,
// polls until the phase is no longer "listening" and then stores the captured key. Post and Get
// check the status themselves and return the parsed JSON, so a test reads as a list of requests
// and expected fields. The order matters: a press needs a learn that is listening, and a store
// needs a captured key.
const char* kForm = "application/x-www-form-urlencoded";

// A Sony key held for three frames: the 2200 us leader, then for each bit a 550 us space and
// a mark of 550 us (0) or 1100 us (1).
httplib::Params SonyPress(const std::string& bits) {
    std::string text = "pulse 2200\n";
    // Bit 1 adds "space 550" and "pulse 1100", bit 0 "space 550" and "pulse 550". The bits
    // 000110010000, three ones and nine zeros, give 2200 + 12*550 + 3*1100 + 9*550 = 17050 us.
    for (const char bit : bits) text += "space 550\npulse " + std::string(bit == '1' ? "1100" : "550") + "\n";
    return {{"signal", text}, {"repeat", "3"}, {"interval", "45000"}};
}

class LearnRoutes : public ::testing::Test {
protected:
    void SetUp() override { testing::StartRealPluginsHost(folder.Path(), host); }

    json Post(const char* path, const std::string& fields, int status) {
        auto client = host->Client();
        auto answer = client.Post(path, fields, kForm);
        EXPECT_TRUE(answer) << path;
        // EXPECT_TRUE does not leave the function, so this return keeps a failed connection from
        // being dereferenced. The caller then gets a null JSON value.
        if (!answer) return {};
        EXPECT_EQ(answer->status, status) << path << " " << answer->body;
        // The last argument turns exceptions off: a body that is not JSON gives a discarded value
        // instead of a throw.
        return json::parse(answer->body, nullptr, false);
    }
    json Get(const char* path) {
        auto client = host->Client();
        auto answer = client.Get(path);
        EXPECT_TRUE(answer && answer->status == 200) << path;
        return answer ? json::parse(answer->body, nullptr, false) : json{};
    }
    // Polls up to 100 times, 50 ms apart, so for about 5 s plus the requests, which is shorter
    // than the 10 s learn it is used with. If the phase never changes, the last state is returned
    // as it is and the caller's check on the phase fails.
    json WaitWhileListening() {
        for (int i = 0; i < 100; ++i) {
            json state = Get("/host/learn");
            if (state["phase"] != "listening") return state;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Get("/host/learn");
    }

    fixture::TempFolder folder;
    std::unique_ptr<testing::HostThread> host;
};

TEST_F(LearnRoutes, APressIsLearntStoredAndItsRefusalsCarryTheManagersMessages) {
    const json started = Post("/host/learn", "timeout=10", 200);
    EXPECT_EQ(started["phase"], "listening");
    // JSON arrays compare in order, so this fixes the sequence of the protocols as well as their
    // names.
    EXPECT_EQ(started["protocols"], json({"NEC", "SONY", "RC5"}));
    auto client = host->Client();
    auto pressed = client.Post("/sim/remote", SonyPress("000110010000"));
    ASSERT_TRUE(pressed && pressed->status == 200);
    const json learnt = WaitWhileListening();
    ASSERT_EQ(learnt["phase"], "captured") << learnt.dump();
    // The code is "G" followed by the twelve bits that were pressed.
    EXPECT_EQ(learnt["key"]["code"], "G000110010000");
    EXPECT_EQ(learnt["key"]["familyName"], "SONY");
    EXPECT_TRUE(learnt["key"]["validated"].get<bool>());
    EXPECT_TRUE(learnt["monitoring"].get<bool>());

    // The two refusals must not use up the captured key, as the third store below still needs it.
    EXPECT_EQ(Post("/host/learn/store", "protocol=SONY&name=Power", 409)["message"],
              "This command name is in use for the current protocol.");
    EXPECT_EQ(Post("/host/learn/store", "protocol=Template&name=New", 409)["message"],
              "This protocol is read-only.");
    EXPECT_EQ(Post("/host/learn/store", "protocol=SONY&name=Input1", 200)["message"], "Stored as SONY&Input1.");
    EXPECT_NE(folder.ReadConfig().find("G000110010000,Input1\r\n"), std::string::npos);
    // Sendable at once through the output plug-in.
    const json sent = Post("/host/send", "protocol=SONY&command=Input1", 200);
    EXPECT_TRUE(sent["sent"].get<bool>()) << sent.dump();
    // Refused with a new name and another protocol too: a captured key can be stored once, and
    // then a new learn is needed.
    EXPECT_EQ(Post("/host/learn/store", "protocol=NEC&name=Again", 409)["message"],
              "This key is stored now. Learn the next key to store another.");
}

TEST_F(LearnRoutes, ACancelEndsTheLearnAndMonitoringGoesOn) {
    // No timeout field is sent and the learn still starts, so the field is optional.
    Post("/host/learn", "", 200);
    const json cancelled = Post("/host/learn/cancel", "", 200);
    EXPECT_EQ(cancelled["phase"], "cancelled");
    EXPECT_EQ(cancelled["message"], "The learn was cancelled.");
    EXPECT_TRUE(Get("/host/status")["monitoring"].get<bool>());
}

TEST_F(LearnRoutes, BadRequestsAndAnotherOriginAreRefusedAndStartNothing) {
    // Two numbers out of range, then two values that are not plain numbers; "5s" shows that a
    // leading digit is not enough.
    for (const char* timeout : {"timeout=0", "timeout=61", "timeout=ten", "timeout=5s"})
        Post("/host/learn", timeout, 400);
    // The protocol field is absent here.
    Post("/host/learn/store", "name=X", 400);
    auto client = host->Client();
    const httplib::Headers foreign = {{"Origin", "http://example.org"}};
    for (const char* path : {"/host/learn", "/host/learn/cancel", "/host/learn/store"}) {
        auto answer = client.Post(path, foreign, "timeout=5", kForm);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 403) << path;
    }
    // The attempt count is still 0, so none of the requests above started a learn.
    EXPECT_EQ(Get("/host/learn")["attempt"], 0);
}

TEST_F(LearnRoutes, TheBrowserPageIsServedFromItsInstalledFiles) {
    auto client = host->Client();
    for (const char* path : {"/app", "/app/app.css", "/app/app.js"}) {
        auto answer = client.Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 200) << path;
        EXPECT_FALSE(answer->body.empty()) << path;
        EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff");
    }
    EXPECT_NE(client.Get("/app")->body.find("<title>Zent</title>"), std::string::npos);
    // Removed while the host runs and after the file was served once: the 404 shows that an
    // earlier answer is not served again from memory.
    std::filesystem::remove(folder.Path() / kPageFolderName / "app.js");
    auto missing = client.Get("/app/app.js");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

}  // namespace
}  // namespace zent::hosting
