// Both real plug-ins loaded from their libraries in one host process, on one simulated
// interface that loops what is sent back into the air, driven over HTTP on a loopback port:
// the input road (a virtual remote press raising the mapped input event), a host action
// firing an output event that is transmitted, the web remote's Load and Send posts, the
// event table page, a malformed post, and many clients at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "RealPluginsHost.h"
#include "KeyPress.h"
#include "RemotePresses.h"
#include "zent/engine/ZentMod.h"
#include "zent/events/Data.h"
#include "zent/hosting/plugins/HostActions.h"
#include "zent/hosting/plugins/Install.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/sim/SimKavrin.h"

namespace zent::hosting {
namespace {

using nlohmann::json;
using fixture::KeyPress;
using testing::HostThread;

const char* kForm = "application/x-www-form-urlencoded";

class RealPlugins : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    std::unique_ptr<HostThread> host;

    void SetUp() override { testing::StartRealPluginsHost(folder.Path(), host); }

    json AddEvent(httplib::Client& client, const std::string& fields) {
        auto answer = client.Post("/host/events", fields, kForm);
        EXPECT_TRUE(answer);
        if (!answer) return {};
        EXPECT_EQ(answer->status, 200) << answer->body;
        return json::parse(answer->body);
    }
    std::size_t SentCount(httplib::Client& client) {
        return json::parse(client.Get("/sim/sent")->body)["count"];
    }
};

TEST_F(RealPlugins, AKeyPressRaisesTheMappedEventAndTheHostActionSendsTheOutputCommand) {
    auto client = host->Client();
    EXPECT_EQ(AddEvent(client, "plugin=input&id=TV-on&name=TV%20on&protocol=SONY&command=Power")["result"], 1);
    EXPECT_EQ(AddEvent(client, "plugin=output&id=Amp-up&name=Amp&protocol=NEC&command=VolUp")["result"], 1);
    ASSERT_EQ(client.Post("/host/actions", "input=TV-on&output=Amp-up", kForm)->status, 200);
    const std::size_t before = SentCount(client);

    auto press = client.Post("/sim/remote", KeyPress(folder.Path(), "SONY&Power"), "text/plain");
    ASSERT_TRUE(press);
    ASSERT_EQ(press->status, 200) << press->body;
    std::string log;
    ASSERT_TRUE(testing::WaitForLogEntry(client, "input-event", "TV-on", &log)) << log;
    EXPECT_NE(log.find("\"value\":\"SONY&Power\""), std::string::npos);
    ASSERT_TRUE(testing::WaitForLogEntry(client, "output-fired", "Amp-up", &log)) << log;
    EXPECT_NE(log.find("result 1, host action for input event TV-on"), std::string::npos);

    const auto sent = json::parse(client.Get(("/sim/sent?after=" + std::to_string(before)).c_str())->body);
    ASSERT_EQ(sent["transmissions"].size(), 1u);
    const auto& t = sent["transmissions"][0];
    EXPECT_EQ(t["slotMicros"], 550);
    EXPECT_EQ(t["line"], 0);
    // The NEC lead-in: 16 slots of carrier, 8 without.
    EXPECT_EQ(t["durations"][0], 8800);
    EXPECT_EQ(t["durations"][1], 4400);
}

TEST_F(RealPlugins, EventsAreListedWithTheirRowsAndChangedThroughTheEditor) {
    auto client = host->Client();
    ASSERT_EQ(AddEvent(client, "plugin=output&id=Amp-up&name=Amp&protocol=NEC&command=VolUp")["result"], 1);
    auto changed = client.Post("/host/events/change",
                               "plugin=output&id=Amp-up&name=Amp&protocol=NEC&command=VolDown&enabled=0", kForm);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 200) << changed->body;
    const json listed = json::parse(client.Get("/host/events?plugin=output")->body);
    EXPECT_EQ(listed["ids"], json({"Amp-up"}));
    ASSERT_EQ(listed["rows"].size(), 1u);
    const json& row = listed["rows"][0];
    EXPECT_EQ(row["id"], "Amp-up");
    EXPECT_EQ(row["name"], "Amp");
    EXPECT_EQ(row["command"], "NEC&VolDown");
    EXPECT_EQ(row["zone"], "0");
    EXPECT_FALSE(row["enabled"].get<bool>());
    // A command the editor's lists lack: the editor is left with Cancel and nothing changes.
    auto refused = client.Post("/host/events/change",
                               "plugin=output&id=Amp-up&name=Amp&protocol=NEC&command=Nothing", kForm);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 409) << refused->body;
    EXPECT_EQ(json::parse(client.Get("/host/events?plugin=output")->body)["rows"][0]["command"], "NEC&VolDown");
}

// The input events of one event ID in the log so far.
std::size_t InputEventsOf(httplib::Client& client, const std::string& id) {
    const auto answer = client.Get("/log");
    if (!answer || answer->status != 200) return 0;
    std::size_t count = 0;
    const json log = json::parse(answer->body);
    for (const auto& entry : log["entries"])
        if (entry["kind"] == "input-event" && entry.value("id", "") == id) ++count;
    return count;
}

TEST_F(RealPlugins, ThirtyPressesOfEachFamilyEachRaiseTheirEventOnce) {
    auto client = host->Client();
    struct Key {
        const char* id;
        const char* fields;
        zent::testing::KeyPress press;
    };
    const Key keys[] = {
        {"nec", "plugin=input&id=nec&name=NEC&protocol=NEC&command=Power",
         zent::testing::NecRemotePress("00100000110111110001000011101111")},
        {"sony", "plugin=input&id=sony&name=SONY&protocol=SONY&command=Power",
         zent::testing::SonyRemotePress("101010010000")},
        // Two frames: a busy machine's timer may pass over the 25 ms of one; the second comes
        // during the pause after the first one's raise.
        {"rc5", "plugin=input&id=rc5&name=RC5&protocol=RC5&command=Standby",
         zent::testing::Rc5RemotePress("11000000001100", zent::testing::kRc5RepeatMicros + 1)},
    };
    constexpr std::size_t kPresses = 30;
    std::mt19937 phases(19);  // where in the monitor's 2 ms tick each press begins
    for (const Key& key : keys) {
        ASSERT_EQ(AddEvent(client, key.fields)["result"], 1) << key.id;
        const std::string signal = sim::PulseSpaceText(zent::testing::AsOneSignal(key.press));
        for (std::size_t i = 1; i <= kPresses; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(phases() % 2000));
            auto press = client.Post("/sim/remote", signal, "text/plain");
            ASSERT_TRUE(press && press->status == 200) << key.id;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (InputEventsOf(client, key.id) < i && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_EQ(InputEventsOf(client, key.id), i) << key.id << " press " << i;
            // The signal and the pause after the raise are over before the next press.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        EXPECT_EQ(InputEventsOf(client, key.id), kPresses) << key.id << ": one raise a press";
    }
    const auto status = json::parse(client.Get("/host/status")->body);
    EXPECT_EQ(status["receive"]["recognised"], 3 * kPresses);
    EXPECT_EQ(status["receive"]["captures"], 3 * kPresses);
}

TEST_F(RealPlugins, TheWebRemotesLoadAndSendPosts) {
    auto client = host->Client();
    auto first = client.Get("/output");
    ASSERT_TRUE(first);
    EXPECT_NE(first->body.find("<option value=\"SONY\"  selected>SONY</option>"), std::string::npos);

    auto loaded = client.Post("/output", "ProtList=NEC&LoadList=Load&CmdList=Power", kForm);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->status, 200);
    EXPECT_NE(loaded->body.find("<option value=\"NEC\"  selected>NEC</option>"), std::string::npos);
    EXPECT_NE(loaded->body.find("<option value=\"VolUp\" >VolUp</option>"), std::string::npos);
    EXPECT_NE(loaded->body.find("Command List loaded"), std::string::npos);
    EXPECT_NE(loaded->body.find("#FFFFFF"), std::string::npos);

    const std::size_t before = SentCount(client);
    auto sent = client.Post("/output", "ProtList=NEC&CmdList=VolUp&SendCmd=Send", kForm);
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 200);
    EXPECT_NE(sent->body.find("Command sent successfully!"), std::string::npos) << sent->body;
    EXPECT_NE(sent->body.find("<body bgcolor=\"#00FF00\">"), std::string::npos);
    EXPECT_EQ(SentCount(client), before + 1);
}

TEST_F(RealPlugins, AMalformedPostGetsAClearErrorPage) {
    auto client = host->Client();
    const std::size_t before = SentCount(client);
    auto page = client.Post("/output", "SendCmd=Send", kForm);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 500);
    EXPECT_NE(page->body.find("OutputZent.Zent gave no page"), std::string::npos) << page->body;
    EXPECT_EQ(SentCount(client), before);
}

TEST_F(RealPlugins, TheEventTablePageListsTheInputEvents) {
    auto client = host->Client();
    AddEvent(client, "plugin=input&id=E-1&name=First&protocol=SONY&command=Power");
    AddEvent(client, "plugin=input&id=E-2&name=Second&protocol=RC5&command=VolUp&enabled=0");
    auto get = client.Get("/input");
    auto post = client.Post("/input", "x=1", kForm);
    ASSERT_TRUE(get && post);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->body.rfind("<HTML><table border=\"1\"", 0), 0u);
    const auto first = get->body.find(">First<");
    const auto second = get->body.find(">Second<");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_NE(get->body.find(">False<"), std::string::npos);
    // The posted page differs by one more opening header cell.
    EXPECT_NE(post->body.find("<tr><th bordercolor=\"#000080\" bgcolor=\"#C0C0C0\"><th"), std::string::npos);
}

// A delete through the route takes the host actions naming the event along and says which;
// actions naming an event of the other plug-in by the same ID stay.
TEST_F(RealPlugins, ADeleteThroughTheRouteRemovesTheHostActionsNamingTheEvent) {
    auto client = host->Client();
    AddEvent(client, "plugin=input&id=TV-on&name=TV&protocol=SONY&command=Power");
    for (const char* action : {"input=TV-on&output=Amp-up", "input=Radio&output=TV-on", "input=TV-on&output=Lamp"})
        ASSERT_EQ(client.Post("/host/actions", action, kForm)->status, 200);
    auto answer = client.Post("/host/events/delete", "plugin=input&id=TV-on", kForm);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    const json body = json::parse(answer->body);
    EXPECT_EQ(body["result"], 1);
    EXPECT_EQ(body["removedActions"], json::parse(R"([{"input":"TV-on","output":"Amp-up"},
                                                      {"input":"TV-on","output":"Lamp"}])"));
    std::ifstream file(folder.Path() / kHostActionsFileName);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ParseHostActions(saved).Actions, (std::vector<HostAction>{{"Radio", "TV-on"}}));

    // Nothing deleted, nothing removed.
    answer = client.Post("/host/events/delete", "plugin=output&id=Nothing", kForm);
    ASSERT_TRUE(answer);
    EXPECT_EQ(json::parse(answer->body)["removedActions"], json::array());
    EXPECT_EQ(host->Runtime().Actions().All().size(), 1u);
}

// A browser reads the page in the set its header names; names typed in UTF-8 showed as
// mojibake when the page was labelled windows-1252.
TEST_F(RealPlugins, TheEventTablePageNamesTheCharacterSetItsNamesAreIn) {
    auto client = host->Client();
    auto ascii = client.Get("/input");
    ASSERT_TRUE(ascii);
    EXPECT_EQ(ascii->get_header_value("Content-Type"), "text/html; charset=utf-8");
    AddEvent(client, "plugin=input&id=E-1&name=S%C3%A9jour&protocol=SONY&command=Power");
    auto utf8 = client.Get("/input");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(utf8->body.find(">S\xC3\xA9jour<"), std::string::npos);
    // A single byte that is no UTF-8 (an older page's e acute) keeps the single-byte set.
    AddEvent(client, "plugin=input&id=E-2&name=Caf%E9&protocol=SONY&command=Power");
    auto single = client.Get("/input");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->get_header_value("Content-Type"), "text/html; charset=windows-1252");
    EXPECT_NE(single->body.find(">Caf\xE9<"), std::string::npos);
}

// A database that takes no more writes (full, read-only, damaged: here its table is gone) is
// a failure the route reports with the plug-in's own error, not a 200 that hides it.
TEST_F(RealPlugins, AnEventTheDatabaseDoesNotTakeIsAFailureOfTheRoute) {
    auto client = host->Client();
    AddEvent(client, "plugin=input&id=E-1&name=First&protocol=SONY&command=Power");
    {
        events::Data database(folder.Path(), events::kInputDatabaseFile);
        ASSERT_EQ(database.ExecuteSQLCommand("DROP TABLE colclsZentEvents"), 1);
    }
    auto add = client.Post("/host/events", "plugin=input&id=E-2&name=Second&protocol=SONY&command=Power", kForm);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->status, 500) << add->body;
    EXPECT_EQ(json::parse(add->body)["result"], 0);
    EXPECT_FALSE(json::parse(add->body)["error"].get<std::string>().empty());

    auto remove = client.Post("/host/events/delete", "plugin=input&id=E-1", kForm);
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->status, 500) << remove->body;
    EXPECT_NE(json::parse(remove->body)["error"].get<std::string>().find("E-1"), std::string::npos)
        << remove->body;
}

// The about boxes point at these addresses (they answered 404 with an empty body).
TEST_F(RealPlugins, TheAddressesTheAboutBoxesNameAreServed) {
    auto client = host->Client();
    for (const char* progId : {"InputZent.Zent", "OutputZent.Zent"}) {
        auto about = client.Get(std::string("/about/") + progId);
        ASSERT_TRUE(about);
        EXPECT_EQ(about->status, 200) << progId;
        EXPECT_NE(about->body.find("running"), std::string::npos) << about->body;
        EXPECT_NE(about->body.find("zent-support@zent.invalid"), std::string::npos) << about->body;
    }
    EXPECT_NE(client.Get("/about/InputZent.Zent")->body.find("1.3.34"), std::string::npos);
    auto own = client.Get("/plugin/OutputZent.Zent");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 303);
    EXPECT_EQ(own->get_header_value("Location"), "/output");
    EXPECT_EQ(client.Get("/about/Other.Zent")->status, 404);
}

TEST_F(RealPlugins, ManyClientsAtOnceAreAllAnsweredOnTheUiThread) {
    const int good = testing::AskAtOnce(*host, 8, 200, [](bool output, const httplib::Response& page) {
        return page.body.rfind("<HTML>", 0) == 0 &&
               page.body.find(output ? "Protocol List" : "Event Name") != std::string::npos;
    });
    EXPECT_EQ(good, 8 * 200);
    EXPECT_EQ(host->Runtime().Plugins().OffThreadCalls(), 0u);
}

// On real hardware whose port is missing, the host still starts both plug-ins, says at once
// which device could not be opened and why, and offers no simulator routes.
TEST(RealPluginsOnHardware, AMissingSerialPortIsReportedAtStartUp) {
    fixture::TempFolder folder;
    testing::InstallRealPlugins(folder.Path());
    ASSERT_FALSE(HasFatalFailure());
    const std::string device = (folder.Path() / "ttyUSB-unplugged").string();
    std::ofstream(folder.Path() / kPortMapFileName) << "COM 1 = " << device << "\n";
    HostOptions options = testing::LoopbackOptions(folder.Path());
    options.Driver = "tty";
    HostThread host(options);
    ASSERT_TRUE(host.Started()) << host.StartError();

    auto client = host.Client();
    const auto log = client.Get("/log");
    ASSERT_TRUE(log);
    EXPECT_NE(log->body.find("driver tty: cannot open COM 1 (" + device + "): No such file or directory"),
              std::string::npos) << log->body;
    EXPECT_EQ(client.Get("/sim/sent")->status, 404);
    EXPECT_EQ(client.Get("/")->body.find("/sim/sent"), std::string::npos);
    const auto status = client.Get("/host/status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->status, 200);
}

}  // namespace
}  // namespace zent::hosting

namespace zent::hosting {
namespace {

// An installed host: the plug-ins in a library folder of their own, their files in the data
// folder the host names, and nothing written beside the libraries.
TEST(RealPluginsApart, TakeTheirFilesFromTheDataFolderTheHostNames) {
    namespace fs = std::filesystem;
    fixture::TempFolder libraries;
    fixture::TempFolder data;
    fs::copy_file(ZENT_INPUT_LIBRARY, libraries.Path() / kInputLibraryName);
    fs::copy_file(ZENT_OUTPUT_LIBRARY, libraries.Path() / kOutputLibraryName);
    InstallSources sources;
    sources.DataFolder = ZENT_DATA_FOLDER;
    ASSERT_TRUE(InstallInto(data.Path(), sources).Ok());
    {
        events::Data database(data.Path(), kInputDatabaseName);
        ASSERT_EQ(database.ExecuteSQLCommand("INSERT INTO colclsZentEvents VALUES "
                                             "('apart-1','Kept apart','','SONY&Power',1,0)"),
                  1);
    }
    HostOptions options = testing::LoopbackOptions(data.Path());
    options.LibraryFolder = libraries.Path();
    HostThread host(options);
    ASSERT_TRUE(host.Started()) << host.StartError();
    auto client = host.Client();
    auto page = client.Get("/input");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(">Kept apart<"), std::string::npos) << page->body;
    const std::string log = client.Get("/log")->body;
    for (const char* name : {kInputLibraryName, kOutputLibraryName}) {
        const std::string loaded = (libraries.Path() / name).string() + ", events loaded";
        EXPECT_NE(log.find(loaded), std::string::npos) << log;
    }
    host.Stop();
    std::vector<std::string> besideTheLibraries;
    for (const auto& entry : fs::directory_iterator(libraries.Path()))
        besideTheLibraries.push_back(entry.path().filename().string());
    std::sort(besideTheLibraries.begin(), besideTheLibraries.end());
    EXPECT_EQ(besideTheLibraries, (std::vector<std::string>{kInputLibraryName, kOutputLibraryName}));
}

}  // namespace
}  // namespace zent::hosting
