// The command stream through both real plug-in libraries on the simulated interface, which
// loops every send back into the air: what the input plug-in decodes reaches the event bus,
// mapped or not, held or not, stored or not; the host lists and sends the stored commands,
// holds a key within its bounds, and knows its own sends when it hears them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "RealPluginsHost.h"
#include "KeyPress.h"
#include "zent/engine/ZentMod.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/plugins/Install.h"

namespace zent::hosting {
namespace {

using nlohmann::json;
using fixture::KeyPress;
using testing::HostThread;

const char* kForm = "application/x-www-form-urlencoded";
// A Sony code the installed configuration does not hold.
const char* kUnstoredSonyCode = "G011110010000";

class CommandStream : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    std::unique_ptr<HostThread> host;
    std::shared_ptr<BusSubscription> bus;

    void StartHost(std::function<void(HostOptions&)> adjust = {}) {
        testing::InstallRealPlugins(folder.Path());
        ASSERT_FALSE(HasFatalFailure());
        HostOptions options = testing::LoopbackOptions(folder.Path());
        if (adjust) adjust(options);
        host = std::make_unique<HostThread>(options, [this](HostRuntime& runtime) {
            bus = runtime.Bus().Subscribe(100'000);
        });
        ASSERT_TRUE(host->Started()) << host->StartError();
    }

    // The bus entries of a kind that arrive within time.
    std::vector<BusEntry> Collect(BusKind kind, std::chrono::milliseconds time,
                                  std::size_t enough = static_cast<std::size_t>(-1)) {
        std::vector<BusEntry> found;
        const auto end = std::chrono::steady_clock::now() + time;
        while (found.size() < enough && std::chrono::steady_clock::now() < end) {
            auto entry = bus->Next(std::chrono::milliseconds(20));
            if (entry && entry->Kind == kind) found.push_back(std::move(*entry));
        }
        return found;
    }

    void Press(const std::string& signal, int repeat = 1, int intervalMicros = 0) {
        auto client = host->Client();
        const std::string path = "/sim/remote?repeat=" + std::to_string(repeat) +
                                 "&interval=" + std::to_string(intervalMicros);
        auto answer = client.Post(path.c_str(), signal, "text/plain");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
    }

    // One press, again (up to three times, a second apart) while no entry of the kind comes:
    // on a loaded machine the simulated air's real-time capture can miss a single press.
    // The entries of the press that was heard.
    std::vector<BusEntry> PressUntilHeard(const std::string& signal, BusKind kind) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Press(signal);
            auto heard = Collect(kind, std::chrono::seconds(3), 1);
            if (!heard.empty()) return heard;
        }
        return {};
    }

    // Posts a send form; fails the test unless it is answered 200.
    json PostSend(const std::string& form) {
        auto answer = host->Client().Post("/host/send", form, kForm);
        EXPECT_TRUE(answer) << form;
        if (!answer) return {};
        EXPECT_EQ(answer->status, 200) << form << " " << answer->body;
        return json::parse(answer->body);
    }

    std::size_t SentCount() {
        return json::parse(host->Client().Get("/sim/sent")->body)["count"];
    }
};

TEST_F(CommandStream, AStoredCommandThatNoRowMapsReachesTheBusAsANewPress) {
    StartHost();
    const auto received = PressUntilHeard(KeyPress(folder.Path(), "SONY&Power"), BusKind::Received);
    ASSERT_EQ(received.size(), 1u);
    ASSERT_TRUE(received[0].Received);
    const host::ReceivedCommand& command = *received[0].Received;
    EXPECT_TRUE(command.Known);
    EXPECT_EQ(command.Protocol, "SONY");
    EXPECT_EQ(command.Command, "Power");
    EXPECT_EQ(command.Code, "G101010010000");
    EXPECT_EQ(command.Family, 1);
    EXPECT_EQ(command.Repeat, 0u);
    EXPECT_FALSE(received[0].Echo);
    EXPECT_EQ(received[0].Value, "SONY&Power");
    // Nothing was mapped: no input event.
    EXPECT_TRUE(Collect(BusKind::InputEvent, std::chrono::milliseconds(300)).empty());
}

TEST_F(CommandStream, AHeldKeyCountsItsRepeatsFromNought) {
    StartHost();
    // Eight RC5 sends back to back: the monitor decodes one about every capture.
    Press(KeyPress(folder.Path(), "RC5&VolUp"), 8);
    // A capture that starts inside a frame may decode another code: that one is reported
    // too, as what it is, and does not end the run.
    std::vector<std::uint32_t> repeats;
    for (const BusEntry& entry : Collect(BusKind::Received, std::chrono::seconds(6), 6))
        if (entry.Received->Command == "VolUp") repeats.push_back(entry.Received->Repeat);
    ASSERT_GE(repeats.size(), 3u);
    for (std::size_t i = 0; i < repeats.size(); ++i) EXPECT_EQ(repeats[i], i) << "decode " << i;
    // The next press after a pause is new again.
    // The rest of the held key, and a second without a decode.
    while (!Collect(BusKind::Received, std::chrono::seconds(1)).empty()) {
    }
    Press(KeyPress(folder.Path(), "RC5&VolUp"));
    const auto again = Collect(BusKind::Received, std::chrono::seconds(3), 1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].Received->Repeat, 0u);
}

TEST_F(CommandStream, ACodeThatIsNotStoredIsReportedAsUnknown) {
    StartHost();
    const auto received = PressUntilHeard(KeyPress(folder.Path(), "SONY&Extra", kUnstoredSonyCode),
                                          BusKind::Received);
    ASSERT_EQ(received.size(), 1u);
    const host::ReceivedCommand& command = *received[0].Received;
    EXPECT_FALSE(command.Known);
    EXPECT_EQ(command.Code, kUnstoredSonyCode);
    EXPECT_EQ(command.Family, 1);
    EXPECT_TRUE(command.Protocol.empty());
    EXPECT_EQ(received[0].Value, kUnstoredSonyCode);
}

TEST_F(CommandStream, AMappedRowStillRaisesItsEventBesideTheReport) {
    StartHost();
    auto client = host->Client();
    auto added = client.Post("/host/events", "plugin=input&id=TV-on&name=TV&protocol=SONY&command=Power", kForm);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200) << added->body;
    const auto raised = PressUntilHeard(KeyPress(folder.Path(), "SONY&Power"), BusKind::InputEvent);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].EventID, "TV-on");
    EXPECT_EQ(raised[0].Value, "SONY&Power");
    ASSERT_TRUE(testing::WaitForLogEntry(client, "input-event", "TV-on"));
}

TEST_F(CommandStream, TheHostListsTheStoredCommandsWithTheirCodes) {
    StartHost();
    auto answer = host->Client().Get("/host/commands");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    const json list = json::parse(answer->body)["protocols"];
    std::vector<std::string> names;
    for (const json& protocol : list) names.push_back(protocol["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"NEC", "SONY", "RC5"})) << answer->body;
    EXPECT_EQ(list[0]["kind"], 0);
    EXPECT_EQ(list[1]["kind"], 1);
    EXPECT_EQ(list[0]["commands"][0], (json{{"name", "Power"}, {"code", "G00100000110111110001000011101111"}}));
    EXPECT_EQ(list[1]["commands"].size(), 4u);
}

TEST_F(CommandStream, CommandsAnotherWriterStoredAreListedAndSentAtOnce) {
    StartHost();
    std::ifstream definition(std::string(ZENT_FORMATS_FIXTURES) + "/reverse.conf", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(definition)), std::istreambuf_iterator<char>());
    auto imported = host->Client().Post("/host/import?format=lircd", text, "text/plain");
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported->status, 200) << imported->body;
    // No plug-in member ran since: the output control reads the file again itself.
    auto listed = host->Client().Get("/host/commands");
    ASSERT_TRUE(listed);
    const json list = json::parse(listed->body)["protocols"];
    std::vector<std::string> names;
    for (const json& protocol : list) names.push_back(protocol["name"]);
    EXPECT_NE(std::find(names.begin(), names.end(), "RevAmp"), names.end()) << listed->body;
    const json result = PostSend("protocol=RevAmp&command=AMP_ON");
    EXPECT_TRUE(result.value("sent", false)) << result.dump();
}

TEST_F(CommandStream, ASendGoesOutOnceAndIsHeardBackAsItsOwnEcho) {
    StartHost();
    const std::size_t before = SentCount();
    const json result = PostSend("protocol=sony&command=mute");
    EXPECT_EQ(result["sent"], true);
    EXPECT_EQ(result["status"], 1);
    EXPECT_NE(result["line"].get<std::string>().find("Command sent successfully!"), std::string::npos);
    EXPECT_EQ(SentCount(), before + 1);

    const auto sends = Collect(BusKind::Sent, std::chrono::seconds(2), 1);
    ASSERT_EQ(sends.size(), 1u);
    ASSERT_TRUE(sends[0].Send);
    EXPECT_EQ(sends[0].Send->Protocol, "SONY");
    EXPECT_EQ(sends[0].Send->Command, "Mute");
    EXPECT_EQ(sends[0].Send->Origin, "web");
    EXPECT_EQ(sends[0].Send->Outcome.Status, 1);
    const auto heard = Collect(BusKind::Received, std::chrono::seconds(5), 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Received->Command, "Mute");
    EXPECT_TRUE(heard[0].Echo) << "heard "
                               << (heard[0].Received->Time - sends[0].Monotonic) / std::chrono::milliseconds(1)
                               << " ms after the send was published";
    // The send's repetitions may be heard as frames of their own: each is an echo too.
    for (const BusEntry& frame : Collect(BusKind::Received, std::chrono::seconds(1))) {
        EXPECT_EQ(frame.Received->Command, "Mute");
        EXPECT_TRUE(frame.Echo) << "repeat " << frame.Received->Repeat;
    }

    // A press of the same key by a person, well after the send, is no echo.
    const auto pressed = PressUntilHeard(KeyPress(folder.Path(), "SONY&Mute"), BusKind::Received);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_FALSE(pressed[0].Echo);
}

TEST_F(CommandStream, ASendThatCannotBeMadeSaysWhy) {
    StartHost();
    struct Case {
        const char* form;
        int status;
    };
    const std::size_t before = SentCount();
    for (const Case& c : {Case{"protocol=SONY&command=Nothing", 404},
                          Case{"protocol=Nothing&command=Power", 404},
                          Case{"protocol=SONY", 400},
                          Case{"protocol=SONY&command=Power&zone=9", 400},
                          Case{"protocol=SONY&command=Power&zone=x", 400},
                          Case{"protocol=SONY&command=Power&count=0", 400},
                          Case{"protocol=SONY&command=Power&count=101", 400},
                          Case{"protocol=SONY&command=Power&hold=maybe", 400}}) {
        auto answer = host->Client().Post("/host/send", c.form, kForm);
        ASSERT_TRUE(answer) << c.form;
        EXPECT_EQ(answer->status, c.status) << c.form << " " << answer->body;
        EXPECT_TRUE(json::parse(answer->body).contains("error")) << c.form;
    }
    EXPECT_EQ(SentCount(), before);
}

TEST_F(CommandStream, ASendFromAnotherSitesPageIsRefusedAndSendsNothing) {
    StartHost();
    const std::size_t before = SentCount();
    const httplib::Headers foreign{{"Origin", "http://evil.example"}};
    auto refused = host->Client().Post("/host/send", foreign, "protocol=SONY&command=Power", kForm);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(SentCount(), before);
}

TEST_F(CommandStream, ACountSendsThatManyTimes) {
    StartHost();
    const std::size_t before = SentCount();
    EXPECT_EQ(PostSend("protocol=RC5&command=Standby&count=3")["sent"], true);
    EXPECT_EQ(SentCount(), before + 3);
}

TEST_F(CommandStream, AHeldKeySendsUntilToldToStop) {
    StartHost();
    const std::size_t before = SentCount();
    EXPECT_EQ(PostSend("protocol=SONY&command=VolUp&hold=start")["sent"], true);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(PostSend("protocol=SONY&command=VolUp&hold=stop")["stopped"], true);
    const std::size_t held = SentCount();
    EXPECT_GE(held, before + 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(SentCount(), held);
    // Nothing is held any more.
    EXPECT_EQ(PostSend("protocol=SONY&command=VolUp&hold=stop")["stopped"], false);
}

TEST_F(CommandStream, AHeldKeyEndsAtItsMostSendsWithoutAStop) {
    StartHost([](HostOptions& options) { options.HoldMostSends = 3; });
    const std::size_t before = SentCount();
    EXPECT_EQ(PostSend("protocol=SONY&command=VolDown&hold=start")["sent"], true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(SentCount(), before + 3);
    EXPECT_EQ(PostSend("protocol=SONY&command=VolDown&hold=stop")["stopped"], false);
}

TEST_F(CommandStream, NoMoreKeysAreHeldAtOnceThanTheSettingAllows) {
    StartHost([](HostOptions& options) { options.HoldMostKeys = 1; });
    EXPECT_EQ(PostSend("protocol=SONY&command=VolUp&hold=start")["sent"], true);
    auto second = host->Client().Post("/host/send", "protocol=SONY&command=Mute&hold=start", kForm);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 400) << second->body;
    // The key already held may be started again: its bound starts over.
    EXPECT_EQ(PostSend("protocol=sony&command=volup&hold=start")["sent"], true);
    EXPECT_EQ(PostSend("protocol=SONY&command=VolUp&hold=stop")["stopped"], true);
    EXPECT_EQ(PostSend("protocol=SONY&command=Mute&hold=start")["sent"], true);
    EXPECT_EQ(PostSend("protocol=SONY&command=Mute&hold=stop")["stopped"], true);
}

}  // namespace
}  // namespace zent::hosting
