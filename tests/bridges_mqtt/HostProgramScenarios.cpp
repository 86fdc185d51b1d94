// zent-host on a real broker, on the simulated interface: a press on the virtual remote on
// `received` and, for a mapped row, on `input/…`; a send that transmits and is answered; a
// malformed one that transmits nothing; discovery from the real stored commands; the will
// after kill -9; a command written by hand announced at a SIGHUP; a broker restarted mid-run;
// a wrong password; two rooms joined by a script.
#include <gtest/gtest.h>
#include <signal.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <thread>

#include "ConfigFixture.h"
#include "HandEdit.h"
#include "DiscoveryRules.h"
#include "EchoCount.h"
#include "HostOnBroker.h"
#include "MqttBroker.h"
#include "MqttProbe.h"

namespace zent::mqtt::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Each test gets a broker and a temporary folder of its own. Hosts are locals of the test body, so
// they are gone before the fixture's broker and folder. Each host installs into a subfolder named
// after its node, which lets two rooms share one folder and one broker.
class HostProgramOnBroker : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed assertion here keeps the test body from running, so no test has to
        // ask again whether the broker is there.
        if (!HaveMosquitto()) GTEST_SKIP() << "mosquitto and its clients are not installed";
        ASSERT_TRUE(broker.Start()) << broker.LogText();
    }

    // Returns the host even when a check fails: the fatal ASSERT macros cannot be used in a
    // function that returns a value, so a failure is recorded and the test goes on.
    std::unique_ptr<HostOnBroker> Host(const std::string& node, const std::vector<std::string>& extra = {}) {
        auto host = std::make_unique<HostOnBroker>(folder.Path(), node, broker.Url(), extra);
        EXPECT_NE(host->Port(), 0) << host->Output();
        EXPECT_TRUE(host->WaitForOutput("MQTT: connected to")) << host->Output();
        return host;
    }

    // Polls until the host has made at least count transmissions. An unanswered query gives -1,
    // which is below a count of 0 or more and so reads as "not yet". Going past count also returns
    // true, so a caller that wants an exact number compares it afterwards.
    static bool WaitForSent(HostOnBroker& host, int count, std::chrono::milliseconds timeout = 10s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (host.SentCount() < count) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    fixture::TempFolder folder;
    MqttBroker broker;
};

TEST_F(HostProgramOnBroker, APressIsReceivedAndASendTransmitsAndIsAnswered) {
    auto host = Host("room-a");
    auto client = host->Client();
    const auto added = client.Post("/host/events", "plugin=input&id=tv/on&name=TV&protocol=SONY&command=Power",
                                   "application/x-www-form-urlencoded");
    ASSERT_TRUE(added && added->status == 200) << (added ? added->body : "no answer");
    MqttProbe probe(broker.Port());
    // Subscribed before the press, so that nothing the press causes can go by unseen.
    ASSERT_TRUE(probe.Subscribe("zent/room-a/#"));

    ASSERT_TRUE(host->Press(host->SignalOf("SONY&Power")));
    const auto received = probe.WaitOn("zent/room-a/received");
    ASSERT_TRUE(received) << host->Output();
    const json message = json::parse(received->Payload);
    EXPECT_EQ(message["protocol"], "SONY");
    EXPECT_EQ(message["command"], "Power");
    EXPECT_EQ(message["hold"], 0);
    EXPECT_EQ(message["family"], 1);
    // The event ID tv/on has a slash, which would split the topic into one more level; it is
    // written as _ and its hex code, 2F, giving tv_2Fon.
    const auto input = probe.WaitOn("zent/room-a/input/tv_2Fon");
    ASSERT_TRUE(input) << host->Output();
    EXPECT_EQ(input->Payload, "SONY&Power");

    // The count is taken after the press and compared as a difference, so the checks below hold
    // whatever the transmitter did earlier.
    const int before = host->SentCount();
    probe.Clear();
    ASSERT_TRUE(probe.Publish("zent/room-a/send", R"({"protocol":"NEC","command":"VolUp"})", false, "c-1"));
    const auto result = probe.WaitOn("zent/room-a/result", 10s);
    ASSERT_TRUE(result) << host->Output();
    EXPECT_EQ(json::parse(result->Payload)["status"], 1) << result->Payload;
    EXPECT_EQ(json::parse(result->Payload)["line"], "Last operation status: Command sent successfully!");
    EXPECT_EQ(result->Correlation, "c-1");
    // Checked without another wait: once the result is published, the transmission must already be
    // counted.
    EXPECT_EQ(host->SentCount(), before + 1);
    // The send is heard back through the simulated air, but that echo is not reported.
    std::this_thread::sleep_for(700ms);
    // The streamed front() is evaluated only when the check fails, that is, when the list has an
    // element.
    EXPECT_TRUE(probe.On("zent/room-a/received").empty()) << probe.On("zent/room-a/received").front().Payload;

    // Drops the answer to c-1, so the two results awaited below can only be those of the two bad
    // requests: a stored command with a count that is no number, and a name that is not stored.
    probe.Clear();
    ASSERT_TRUE(probe.Publish("zent/room-a/send", R"({"protocol":"NEC","command":"VolUp","count":"x"})"));
    ASSERT_TRUE(probe.Publish("zent/room-a/send", "NEC&NoSuchCommand"));
    ASSERT_TRUE(probe.WaitForCount([](const ProbeMessage& m) { return m.Topic == "zent/room-a/result"; }, 2, 10s));
    for (const ProbeMessage& answer : probe.On("zent/room-a/result"))
        EXPECT_EQ(json::parse(answer.Payload)["status"], 0) << answer.Payload;
    // Both answers are in by now, so an unchanged count shows that neither request transmitted.
    EXPECT_EQ(host->SentCount(), before + 1);
}

// Our own transmissions, whoever asked for them, are never published as received nor raise
// the input event mapped to their command: an MQTT send and an MQTT fire of NEC Power are heard
// back as echoes, and only a key pressed after them is published.
TEST_F(HostProgramOnBroker, NoTransmissionOfTheHostIsPublishedAsReceivedOrRaised) {
    auto host = Host("room-a");
    auto client = host->Client();
    // Both rows name NEC Power: firing amp transmits the very command that heard listens for, so
    // an echo mistaken for a key would show on input/heard.
    for (const char* form : {"plugin=input&id=heard&name=heard&protocol=NEC&command=Power",
                             "plugin=output&id=amp&name=amp&protocol=NEC&command=Power"}) {
        const auto added = client.Post("/host/events", form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(added && added->status == 200) << form;
    }
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("zent/room-a/#"));
    // The bridge publishes to the probe once a key reaches it.
    bool listening = false;
    // RC5 is used by none of the later steps, so what this warm-up press leaves behind cannot be
    // mistaken for a send's echo or for the last press.
    for (int attempt = 0; attempt < 3 && !listening; ++attempt) {
        ASSERT_TRUE(host->Press(host->SignalOf("RC5&Standby")));
        listening = probe.WaitOn("zent/room-a/received", 3s).has_value();
    }
    ASSERT_TRUE(listening) << host->Output();
    // The rest of that press published, what comes next is the sends' and the last press's.
    for (std::size_t last = static_cast<std::size_t>(-1), tries = 0; tries < 10; ++tries) {
        // Waits until the number of received messages stands still between two looks 700 ms apart.
        // The first look never matches, since last starts at the largest size_t. With 1, 3 and 3
        // messages it pauses twice and stops at the third look; ten looks are the limit.
        const std::size_t now = probe.On("zent/room-a/received").size();
        if (now == last) break;
        last = now;
        std::this_thread::sleep_for(700ms);
    }
    probe.Clear();

    struct Path {
        const char* Name;
        const char* Topic;
        const char* Payload;
    };
    for (const Path& path : {Path{"send", "zent/room-a/send", R"({"protocol":"NEC","command":"Power"})"},
                             Path{"fire", "zent/room-a/fire", "amp"}}) {
        // The echo has to be heard before its absence from the topics means anything. The ASSERT
        // in the lambda leaves only the lambda, not the test.
        const bool heard = fixture::SendUntilEchoed(client, [&] {
            ASSERT_TRUE(probe.Publish(path.Topic, path.Payload));
        });
        EXPECT_TRUE(heard) << path.Name << ": never heard back";
    }
    ASSERT_TRUE(host->Press(host->SignalOf("SONY&Power")));
    // Matches the quoted protocol name and not just the topic, so a wrongly published NEC echo
    // does not end the wait and is still there for the loop below to find.
    const auto pressed = probe.WaitFor([](const ProbeMessage& m) {
        return m.Topic == "zent/room-a/received" && m.Payload.find("\"SONY\"") != std::string::npos;
    }, 10s);
    ASSERT_TRUE(pressed) << host->Output();
    // Up to that press nothing was received but the press: no echo, known or not.
    EXPECT_EQ(probe.On("zent/room-a/input/heard").size(), 0u);
    for (const ProbeMessage& message : probe.On("zent/room-a/received"))
        EXPECT_EQ(json::parse(message.Payload)["protocol"], "SONY") << message.Payload;
}

TEST_F(HostProgramOnBroker, DiscoveryConfigsAreThoseOfTheStoredCommands) {
    auto host = Host("room-a");
    auto client = host->Client();
    const auto commands = client.Get("/host/commands");
    ASSERT_TRUE(commands && commands->status == 200);
    // Gives the host time to publish its configs before the probe subscribes. The broker marks a
    // message as retained when it hands it to a new subscription, not when it passes it on live,
    // so an earlier probe would fail the Retained check.
    std::this_thread::sleep_for(500ms);
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("homeassistant/+/zent_room-a/+/config"));
    std::this_thread::sleep_for(500ms);
    std::size_t buttons = 0;
    for (const ProbeMessage& config : probe.Messages()) {
        ASSERT_TRUE(config.Retained);
        const auto problems = DiscoveryProblems(config.Topic, json::parse(config.Payload));
        EXPECT_TRUE(problems.empty()) << config.Topic << ": " << problems.front();
        if (config.Topic.find("/button/") != std::string::npos) ++buttons;
    }
    // Without this the loop would also pass on no messages at all.
    EXPECT_GT(buttons, 0u);
    EXPECT_NE(commands->body.find("VolUp"), std::string::npos);
    // The & of NEC&VolUp is written as _26, its hex code. Exactly one config is expected, as the
    // broker keeps one retained message per topic.
    EXPECT_EQ(probe.On("homeassistant/button/zent_room-a/send_NEC_26VolUp/config").size(), 1u);
}

TEST_F(HostProgramOnBroker, AConfigLeftFromACommandDeletedMeanwhileIsClearedAndHomeAssistantGetsAllAgain) {
    const std::string stale = "homeassistant/button/zent_room-a/send_NEC_26Deleted/config";
    MqttProbe probe(broker.Port());
    // Retained, so the broker still has it when the host connects later.
    ASSERT_TRUE(probe.Publish(stale, R"({"name":"deleted while the host was down"})", true));
    ASSERT_TRUE(probe.Subscribe("homeassistant/+/zent_room-a/+/config"));
    auto host = Host("room-a");
    // An empty retained payload is how MQTT deletes a retained message; the probe, already
    // subscribed, sees it as an ordinary message.
    EXPECT_TRUE(probe.WaitFor([&](const ProbeMessage& m) { return m.Topic == stale && m.Payload.empty(); }, 5s))
        << host->Output();
    std::this_thread::sleep_for(300ms);
    // With 9 messages in all, 7 are the host's own configs, and at least 7 must come again after
    // the status message.
    const std::size_t announced = probe.Messages().size() - 2;  // the stale one and its clearing
    ASSERT_GT(announced, 0u);
    probe.Clear();
    // Home Assistant publishes this when it starts. The probe's filter does not cover the topic,
    // so the message is not counted among the configs below.
    ASSERT_TRUE(probe.Publish("homeassistant/status", "online"));
    EXPECT_TRUE(probe.WaitForCount([](const ProbeMessage& m) { return !m.Payload.empty(); }, announced, 5s));
}

// A command a person wrote into tovrel.cfg reaches Home Assistant once the host is told to
// reload, and the host goes on serving.
TEST_F(HostProgramOnBroker, ASighupAnnouncesACommandWrittenByHandAndTheHostGoesOn) {
    auto host = Host("room-a");
    const std::string topic = "homeassistant/button/zent_room-a/send_NEC_26Input/config";
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe(topic));
    ASSERT_TRUE(fixture::AddLineByHand(host->Folder() / "tovrel.cfg",
                                       "G00100000110111111001000001101111,Mute",
                                       "G00100000110111110000000011111111,Input"));
    // Tell and not Signal, which would wait for an end that a reload must not bring.
    host->Process().Tell(SIGHUP);
    const auto config = probe.WaitOn(topic, 20s);
    ASSERT_TRUE(config) << host->Output();
    const auto problems = DiscoveryProblems(topic, json::parse(config->Payload));
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(host->WaitForOutput("tovrel.cfg read again on a reload")) << host->Output();
    auto client = host->Client();
    const auto page = client.Get("/host/status");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

TEST_F(HostProgramOnBroker, KillNineShowsOfflineThroughTheWill) {
    auto host = Host("room-a");
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("zent/room-a/status"));
    // The online message has to arrive before Clear, or WaitOn below could return it in place of
    // the offline one.
    ASSERT_TRUE(probe.WaitFor([](const ProbeMessage& m) { return m.Payload == "online"; }));
    probe.Clear();
    // SIGKILL leaves the process no chance to publish anything, so the offline message can only be
    // the will, which the broker sends when the connection breaks off.
    host->Process().Signal(SIGKILL);
    const auto status = probe.WaitOn("zent/room-a/status", 10s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Payload, "offline");
}

TEST_F(HostProgramOnBroker, ACleanStopSaysOffline) {
    auto host = Host("room-a");
    // Signal waits for the process to end, so the probe connects afterwards and relies on the
    // status the broker retained. The log line checked last tells this stop from one that left the
    // message to the will.
    host->Process().Signal(SIGTERM);
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("zent/room-a/status"));
    const auto status = probe.WaitOn("zent/room-a/status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Payload, "offline");
    EXPECT_NE(host->Output().find("MQTT: disconnected"), std::string::npos) << host->Output();
}

TEST_F(HostProgramOnBroker, TwoRoomsJoinedByTheReadmeScript) {
    auto roomA = Host("room-a");
    auto roomB = Host("room-b");
    ChildProcess script({"bash", ZENT_SOURCE_DIR "/scripts/mqtt-room-to-room.sh"},
                        {{"PORT", std::to_string(broker.Port())}});
    const auto until = std::chrono::steady_clock::now() + 5s;
    // A press before the script has subscribed would be lost. Running out of time is not reported
    // here; it shows as a missing send in room B.
    while (broker.LogText().find(" zent/room-a/event/SONY") == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    const int sentA = roomA->SentCount();
    const int sentB = roomB->SentCount();
    ASSERT_TRUE(roomA->Press(roomA->SignalOf("SONY&Power")));
    EXPECT_TRUE(WaitForSent(*roomB, sentB + 1)) << roomB->Output();
    std::this_thread::sleep_for(500ms);
    // WaitForSent is content with more than one send; the pause and the exact comparison catch a
    // second one.
    EXPECT_EQ(roomB->SentCount(), sentB + 1);
    EXPECT_EQ(roomA->SentCount(), sentA);  // room A only heard its key
}

// Sends acknowledged by the broker around its restart must each be carried out exactly once.
// Persistence lets the broker keep its sessions and queued messages while it is down.
TEST(HostProgramFaults, ARestartedBrokerLosesNoAcknowledgedSendAndNoneRunsTwice) {
    if (!HaveMosquitto()) GTEST_SKIP() << "mosquitto is not installed";
    fixture::TempFolder folder;
    MqttBroker broker(BrokerOptions{true, "", ""});
    ASSERT_TRUE(broker.Start());
    HostOnBroker host(folder.Path(), "room-a", broker.Url());
    ASSERT_TRUE(host.WaitForOutput("MQTT: connected to")) << host.Output();
    std::this_thread::sleep_for(300ms);
    const int before = host.SentCount();

    broker.Stop();
    // The host must have noticed the loss before the broker returns; the later wait for "connected
    // again" depends on it.
    ASSERT_TRUE(host.WaitForOutput("MQTT: lost the connection")) << host.Output();
    ASSERT_TRUE(broker.Start());
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("zent/room-a/result"));
    constexpr int kSends = 4;
    // Publish returns once the broker has acknowledged the message, which may be before the host
    // is back; the broker then has to hold it for the host's session.
    for (int i = 0; i < kSends; ++i) ASSERT_TRUE(probe.Publish("zent/room-a/send", "NEC&VolUp"));
    ASSERT_TRUE(host.WaitForOutput("MQTT: connected again")) << host.Output();
    ASSERT_TRUE(probe.WaitForCount([](const ProbeMessage& m) { return m.Topic == "zent/room-a/result"; }, kSends, 15s));
    std::this_thread::sleep_for(700ms);
    // A lower count would mean a lost send, a higher one a send run twice; the pause before gives
    // a late duplicate time to show.
    EXPECT_EQ(host.SentCount(), before + kSends);
    EXPECT_EQ(probe.On("zent/room-a/result").size(), static_cast<std::size_t>(kSends));
}

TEST(HostProgramFaults, AWrongPasswordIsSaidAndTheHostRunsOn) {
    if (!HaveMosquitto()) GTEST_SKIP() << "mosquitto is not installed";
    fixture::TempFolder folder;
    MqttBroker broker(BrokerOptions{false, "zent", "right-password"});
    ASSERT_TRUE(broker.Start());
    {
        // The temporary stream closes at the end of the statement, so the password is on disk
        // before the host starts and reads it.
        std::ofstream(folder.Path() / "password") << "wrong-password\n";
    }
    // Built directly, because the fixture's Host() expects a connection that must not come about
    // here.
    HostOnBroker host(folder.Path(), "room-a", broker.Url(),
                      {"--mqtt-user", "zent", "--mqtt-password-file", (folder.Path() / "password").string()});
    ASSERT_NE(host.Port(), 0) << host.Output();
    EXPECT_TRUE(host.WaitForOutput("refused the connection")) << host.Output();
    // The refusal must be logged without the password that was tried.
    EXPECT_EQ(host.Output().find("wrong-password"), std::string::npos);
    auto client = host.Client();
    const auto page = client.Get("/host/status");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

}  // namespace
}  // namespace zent::mqtt::testing
