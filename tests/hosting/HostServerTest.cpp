// The host serving two plug-ins (stand-ins with the real ProgIDs, loaded from their libraries)
// over real HTTP on a loopback port: the pages, the log, the virtual remote and the host's
// actions, the safety rules, the hand-off to the UI thread under load, and a missing library.
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/hosting/web/WebServer.h"
#include "zent/sim/SimKavrin.h"

namespace zent::hosting {
namespace {

using testing::HostThread;
using testing::InstallFakes;
using testing::LoopbackOptions;
using nlohmann::json;

const char* kForm = "application/x-www-form-urlencoded";
// A key press as the virtual remote takes it.
const char* kKeyPress = "pulse 2400\nspace 600\npulse 1200\nspace 600\npulse 600\n";

class HostServer : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    std::unique_ptr<HostThread> host;

    void Start(HostOptions options) {
        host = std::make_unique<HostThread>(options, [](HostRuntime& runtime) {
            // The stand-in input would hear the stand-in output's echo as a new press.
            runtime.Sim()->SetLoopback(false);
        });
        ASSERT_TRUE(host->Started()) << host->StartError();
    }
    void StartWithBoth() {
        InstallFakes(folder.Path());
        Start(LoopbackOptions(folder.Path()));
    }
    std::size_t Sent() { return host->Runtime().Sim()->Transmissions().size(); }
};

TEST_F(HostServer, ServesTheLinksAndBothPluginsPages) {
    StartWithBoth();
    auto client = host->Client();
    auto index = client.Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_NE(index->body.find("href=\"/input\""), std::string::npos);
    EXPECT_NE(index->body.find("href=\"/output\""), std::string::npos);
    EXPECT_NE(index->body.find("href=\"/app\""), std::string::npos);
    const std::vector<std::string> pages = host->Runtime().PageAddresses();
    EXPECT_NE(std::find(pages.begin(), pages.end(), host->Runtime().Address() + "/app"), pages.end());
    auto input = client.Get("/input");
    ASSERT_TRUE(input);
    EXPECT_EQ(input->status, 200);
    EXPECT_EQ(input->body.rfind("<HTML>fake input GET", 0), 0u);
    auto output = client.Post("/input", "a=1", kForm);
    ASSERT_TRUE(output);
    EXPECT_NE(output->body.find("fake input POST"), std::string::npos);
}

TEST_F(HostServer, TheOutputPostGetsTheFormTextExactlyAsSent) {
    StartWithBoth();
    auto client = host->Client();
    const std::string form = "ProtList=SONY&CmdList=Vol%2BUp+x&SendCmd=Send&ZoneList=3";
    auto page = client.Post("/output", form, kForm);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("form=[" + form + "]"), std::string::npos) << page->body;
}

TEST_F(HostServer, APluginsFailureIsA500WithTheErrorsText) {
    StartWithBoth();
    auto client = host->Client();
    auto page = client.Post("/output", "fail=1", kForm);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 500);
    EXPECT_NE(page->body.find("the post lacks protlist="), std::string::npos) << page->body;
    std::string log;
    EXPECT_TRUE(testing::WaitForLogEntry(client, "output-error", "", &log)) << log;
    const auto entries = json::parse(log)["entries"];
    const auto error = std::find_if(entries.begin(), entries.end(),
                                    [](const json& e) { return e["kind"] == "output-error"; });
    ASSERT_NE(error, entries.end());
    EXPECT_EQ((*error)["error"]["Procedure"], "OutputPostHTMLPage");
    EXPECT_EQ((*error)["error"]["ModuleName"], "OutputZent.Zent");
    EXPECT_EQ((*error)["error"]["Number"], 5);
}

TEST_F(HostServer, AVirtualRemotePressRaisesTheInputEventAndTheHostActionSends) {
    StartWithBoth();
    auto client = host->Client();
    auto added = client.Post("/host/actions", "input=fake-remote&output=fake-send", kForm);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200) << added->body;
    EXPECT_EQ(json::parse(added->body)["actions"].size(), 1u);

    // Held for 0.2 s: a 5 ms signal alone can pass between two ticks of a busy machine's timer.
    auto press = client.Post("/sim/remote?repeat=10&interval=20000", kKeyPress, "text/plain");
    ASSERT_TRUE(press);
    ASSERT_EQ(press->status, 200) << press->body;
    std::string log;
    EXPECT_TRUE(testing::WaitForLogEntry(client, "input-event", "fake-remote", &log)) << log;
    EXPECT_TRUE(testing::WaitForLogEntry(client, "output-fired", "fake-send"));

    auto sent = client.Get("/sim/sent");
    ASSERT_TRUE(sent);
    const auto transmissions = json::parse(sent->body)["transmissions"];
    ASSERT_GE(transmissions.size(), 1u);
    EXPECT_EQ(transmissions[0]["slotMicros"], 500);
    EXPECT_EQ(transmissions[0]["line"], 0);
    EXPECT_EQ(transmissions[0]["durations"], json::array({2000, 2000, 2000, 2000, 2000}));
    // The action is kept in the plug-in folder for the next start.
    std::ifstream file(folder.Path() / kHostActionsFileName);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("fake-remote\tfake-send\n"), std::string::npos);
}

TEST_F(HostServer, TheLogCursorGivesOnlyWhatCameAfterIt) {
    StartWithBoth();
    auto client = host->Client();
    auto all = client.Get("/log");
    ASSERT_TRUE(all);
    const auto first = json::parse(all->body);
    const std::uint64_t last = first["last"];
    ASSERT_GT(last, 0u);  // loaded, serving, monitoring started
    client.Post("/host/fire", "id=fake-send", kForm);
    auto later = client.Get(("/log?after=" + std::to_string(last)).c_str());
    ASSERT_TRUE(later);
    const auto entries = json::parse(later->body)["entries"];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["kind"], "output-fired");
    EXPECT_EQ(entries[0]["seq"], last + 1);
    auto bad = client.Get("/log?after=x");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
}

TEST_F(HostServer, ACrossOriginPostIsRefusedAndSendsNothing) {
    StartWithBoth();
    auto client = host->Client();
    const httplib::Headers foreign{{"Origin", "http://evil.example"}};
    for (const char* path : {"/output", "/host/fire", "/sim/remote", "/host/actions"}) {
        auto refused = client.Post(path, foreign, "send=1&id=fake-send", kForm);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 403) << path;
    }
    EXPECT_EQ(Sent(), 0u);
    EXPECT_TRUE(host->Runtime().Actions().All().empty());
    const httplib::Headers own{{"Origin", "http://" + host->Host()}};
    auto allowed = client.Post("/output", own, "send=1", kForm);
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 200);
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(HostServer, AHostHeaderNamingAnotherServerIsRefused) {
    StartWithBoth();
    auto client = host->Client();
    auto rebound = client.Get("/output", {{"Host", "attacker.example:" + std::to_string(host->Port())}});
    ASSERT_TRUE(rebound);
    EXPECT_EQ(rebound->status, 400);
    auto local = client.Get("/output", {{"Host", "localhost:" + std::to_string(host->Port())}});
    ASSERT_TRUE(local);
    EXPECT_EQ(local->status, 200);
}

TEST_F(HostServer, AnOversizedBodyIsRefused) {
    StartWithBoth();
    auto client = host->Client();
    auto big = client.Post("/output", std::string(kLargestRequestBody + 1, 'x'), "text/plain");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    auto bigForm = client.Post("/output", "a=" + std::string(kLargestRequestBody, 'x'), kForm);
    ASSERT_TRUE(bigForm);
    EXPECT_EQ(bigForm->status, 413);
    auto fits = client.Post("/sim/remote", std::string(kKeyPress) + std::string(20'000, '\n'),
                            "text/plain");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->status, 200);
    // A browser's form of 40 KiB is a body like any other, within the limit.
    const std::string form = "send=1&pad=" + std::string(40 * 1024, 'x');
    auto fresh = host->Client();
    auto bigButFine = fresh.Post("/output", form, kForm);
    ASSERT_TRUE(bigButFine);
    EXPECT_EQ(bigButFine->status, 200) << bigButFine->body;
    EXPECT_NE(bigButFine->body.find("form=[" + form + "]"), std::string::npos);
}

TEST_F(HostServer, AMalformedKeyPressGetsAClearErrorPage) {
    StartWithBoth();
    auto client = host->Client();
    auto bad = client.Post("/sim/remote", "pulse 500\npulse 500\n", "text/plain");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_NE(bad->body.find("Not a key press"), std::string::npos);
    auto zone = client.Post("/sim/zone", "zone=12", kForm);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->status, 400);
}

TEST_F(HostServer, ABusyUiThreadAnswers503AndTheHostGoesOn) {
    InstallFakes(folder.Path());
    HostOptions options = LoopbackOptions(folder.Path());
    options.UiTimeoutMs = 200;
    Start(options);
    auto client = host->Client();
    auto slow = client.Post("/output", "sleep=1000", kForm);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->status, 503);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    auto next = client.Get("/output");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
}

TEST_F(HostServer, ManyClientsAtOnceAreAllAnsweredAndEveryCallRanOnTheUiThread) {
    StartWithBoth();
    const int good = testing::AskAtOnce(*host, 8, 200, [](bool output, const httplib::Response& page) {
        return page.body.find(output ? "fake output GET" : "fake input GET") != std::string::npos &&
               page.body.find("offthread=0 ") != std::string::npos;
    });
    EXPECT_EQ(good, 8 * 200);
    EXPECT_EQ(host->Runtime().Plugins().OffThreadCalls(), 0u);
}

TEST_F(HostServer, WithoutADisplayADialogIsCancelledAtOnceAndNoted) {
    StartWithBoth();
    std::int32_t result = -1;
    host->OnUiThread([&] {
        host::HalvaneEvent event;
        event.EventID = "E1";
        result = host->Runtime().Plugins().Input()->InputAddEvent(event);
        host->Runtime().Plugins().Input()->InputConfigurePlugin();
    });
    EXPECT_EQ(result, 2);
    auto client = host->Client();
    const std::string log = client.Get("/log")->body;
    EXPECT_NE(log.find("dialog frmEvent answered Cancel (no display)"), std::string::npos) << log;
    EXPECT_NE(log.find("\\\"Configure?\\\" answered Cancel (no display)"), std::string::npos) << log;
}

TEST_F(HostServer, AnEventAddedThroughTheHostFillsThePluginsOwnEditor) {
    StartWithBoth();
    auto client = host->Client();
    auto added = client.Post("/host/events",
                             "plugin=input&id=TV-on&name=TV%20on&protocol=SONY&command=Power", kForm);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200) << added->body;
    const auto body = json::parse(added->body);
    EXPECT_EQ(body["result"], 1);
    EXPECT_EQ(body["name"], "TV on");
    EXPECT_EQ(body["value"], "SONY&Power");
    auto unknown = client.Post("/host/events",
                               "plugin=output&id=X&name=X&protocol=NEC&command=Power", kForm);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(json::parse(unknown->body)["result"], 2);  // no such protocol: cancelled
    auto bad = client.Post("/host/events", "plugin=lamp&id=X&name=X", kForm);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
}

TEST_F(HostServer, AMissingLibraryIsReportedAndTheOtherPluginRuns) {
    InstallFakes(folder.Path(), /*input=*/false, /*output=*/true);
    Start(LoopbackOptions(folder.Path()));
    auto client = host->Client();
    auto index = client.Get("/");
    ASSERT_TRUE(index);
    EXPECT_NE(index->body.find("InputZent.Zent: not running (no plug-in library"), std::string::npos);
    auto input = client.Get("/input");
    ASSERT_TRUE(input);
    EXPECT_EQ(input->status, 503);
    auto output = client.Get("/output");
    ASSERT_TRUE(output);
    EXPECT_EQ(output->status, 200);
}

TEST_F(HostServer, ALibraryThatIsNotOneIsReportedToo) {
    InstallFakes(folder.Path(), false, true);
    std::ofstream(folder.Path() / kInputLibraryName) << "not a library";
    Start(LoopbackOptions(folder.Path()));
    auto client = host->Client();
    const std::string log = client.Get("/log")->body;
    EXPECT_NE(log.find("InputZent.Zent is not running"), std::string::npos) << log;
    EXPECT_EQ(client.Get("/output")->status, 200);
}

TEST(HostSafety, ANonLoopbackAddressWithoutATokenRefusesToStart) {
    fixture::TempFolder folder;
    HostOptions options = LoopbackOptions(folder.Path());
    options.Listen = ListenAddress{"0.0.0.0", 0};
    HostThread host(options);
    EXPECT_FALSE(host.Started());
    EXPECT_NE(host.StartError().find("needs an access token"), std::string::npos);
}

TEST(HostSafety, WithATokenWrongAndMissingTokensGet401) {
    fixture::TempFolder folder;
    InstallFakes(folder.Path());
    const std::string token = "a-long-enough-token-4711";
    std::ofstream(folder.Path() / "token") << token << "\n";
    HostOptions options = LoopbackOptions(folder.Path());
    options.TokenFile = (folder.Path() / "token").string();
    HostThread host(options);
    ASSERT_TRUE(host.Started()) << host.StartError();
    auto client = host.Client();
    EXPECT_EQ(client.Get("/output")->status, 401);
    EXPECT_EQ(client.Get("/output", {{"Authorization", "Bearer wrong-but-long-token"}})->status, 401);
    EXPECT_EQ(client.Post("/sim/remote", kKeyPress, "text/plain")->status, 401);
    EXPECT_EQ(client.Get("/output", {{"Authorization", "Bearer " + token}})->status, 200);
    auto link = client.Get(("/output?token=" + token).c_str());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->status, 200);
    EXPECT_NE(link->get_header_value("Set-Cookie").find("zent_token=" + token), std::string::npos);
    EXPECT_EQ(client.Get("/log", {{"Cookie", "zent_token=" + token}})->status, 200);
}

}  // namespace
}  // namespace zent::hosting
