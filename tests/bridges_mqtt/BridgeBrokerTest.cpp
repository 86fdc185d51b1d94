// The bridge against a real mosquitto on a free loopback port: the bus on the node's topics,
// commands from the broker carried out and answered, discovery that follows the stored
// commands, and the broker's faults (down at start, restarted, a wrong password).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "BridgeFixture.h"
#include "DiscoveryRules.h"
#include "MqttProbe.h"

namespace zent::mqtt::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Gives each test a mosquitto of its own, since gtest builds a new fixture object for every test;
// messages retained by one test therefore cannot reach another.
class BridgeBroker : public ::testing::Test {
protected:
    void SetUp() override {
        // The check comes first because Start needs the program. A skip or a failed assertion in
        // SetUp keeps the test body from running.
        if (!HaveMosquitto()) GTEST_SKIP() << "mosquitto and its clients are not installed";
        ASSERT_TRUE(broker.Start()) << broker.LogText();
    }

    // A started bridge for node, once its status says online.
    std::unique_ptr<BridgeRig> Started(const std::string& node, MqttSettings settings = {}) {
        // Settings without a Node are replaced whole by the defaults for this broker. A test with
        // settings of its own must therefore begin from SettingsFor, or its changes are lost here.
        if (settings.Node.empty()) settings = SettingsFor(broker.Port(), node);
        auto rig = std::make_unique<BridgeRig>(settings);
        MqttProbe watcher(broker.Port(), "watch-" + node);
        // Subscribed before the bridge starts, so the wait below cannot miss the moment it reports
        // itself.
        EXPECT_TRUE(watcher.Subscribe(rig->Bridge->Topics().Status()));
        rig->Bridge->Start();
        // gtest's ASSERT macros work only in functions returning void, so a failure here is
        // recorded and the rig is returned all the same.
        EXPECT_TRUE(watcher.WaitFor([](const ProbeMessage& m) { return m.Payload == "online"; }));
        return rig;
    }

    // A member outlives the local variables of a test body, so the bridges go before their broker
    // does.
    MqttBroker broker;
};

// Topic and payload must both match exactly. An empty payload is a useful value here: it is what
// clears a retained message in MQTT.
bool IsPayload(const ProbeMessage& message, const std::string& topic, const std::string& payload) {
    return message.Topic == topic && message.Payload == payload;
}

TEST_F(BridgeBroker, ReceivedCommandsAndInputEventsAppearOnTheirTopics) {
    auto rig = Started("room-a");
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("zent/room-a/#"));

    // The entry that must not show up goes first and the VolUp last: once VolUp has arrived on the
    // topic, a count of one shows that the echo was left out.
    rig->Bus.Publish(ReceivedEntry("NEC", "Power", 0, /*echo=*/true));
    rig->Bus.Publish(ReceivedEntry("", "", 0));
    hosting::BusEntry input;
    input.Kind = hosting::BusKind::InputEvent;
    input.EventID = "tv/on+";
    input.Value = "SONY&Power";
    rig->Bus.Publish(input);
    rig->Bus.Publish(ReceivedEntry("NEC", "VolUp", 3));

    const auto received = probe.WaitOn("zent/room-a/received");
    ASSERT_TRUE(received);
    const json message = json::parse(received->Payload);
    EXPECT_EQ(message["protocol"], "NEC");
    EXPECT_EQ(message["command"], "VolUp");
    EXPECT_EQ(message["code"], "G0101");
    EXPECT_EQ(message["family"], 0);
    // The repeat counter 3 given to the entry comes out under the name "hold".
    EXPECT_EQ(message["hold"], 3);
    EXPECT_TRUE(message["time"].is_string());
    // Our own send heard back is left out.
    EXPECT_EQ(probe.On("zent/room-a/received").size(), 1u);

    const auto unknown = probe.WaitOn("zent/room-a/received/unknown");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(json::parse(unknown->Payload)["code"], "G0101");
    // A slash would split the topic into levels and a plus is a wildcard, so each is written as an
    // underscore and its hex code: "/" becomes _2F and "+" becomes _2B.
    const auto event = probe.WaitOn("zent/room-a/input/tv_2Fon_2B");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Payload, "SONY&Power");
    // The known key is published a second time under its protocol, with the command as the event
    // type.
    const auto state = probe.WaitOn("zent/room-a/event/NEC");
    ASSERT_TRUE(state);
    EXPECT_EQ(json::parse(state->Payload)["event_type"], "VolUp");
}

// The host raises its descriptor limit for its web server's connections: the bridge's socket
// may then lie past the first 1024 descriptors.
TEST_F(BridgeBroker, ASocketPastTheFirstThousandDescriptorsServesAsAnyOther) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The test needs about 1100 descriptors for the fillers and some more for brokers, clients and
    // the bridge; only the hard limit decides whether that is possible, since the soft one can be
    // raised up to it.
    if (limit.rlim_max < 1200) GTEST_SKIP() << "the hard descriptor limit is below 1200";
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    // The test's own clients first: they run the library's own loop, which the bridge does not.
    MqttProbe watcher(broker.Port(), "watch-room-a");
    MqttProbe probe(broker.Port());
    auto rig = std::make_unique<BridgeRig>(SettingsFor(broker.Port(), "room-a"));
    ASSERT_TRUE(watcher.Subscribe(rig->Bridge->Topics().Status()));
    ASSERT_TRUE(probe.Subscribe("zent/room-a/result"));
    // The destructor closes the files even when a failed ASSERT leaves the test early.
    struct Filler {
        std::vector<int> fds;
        ~Filler() {
            for (int fd : fds) ::close(fd);
        }
    } filler;
    // open returns the lowest free number, so these files take up the gaps and push the next
    // descriptor past 1024. On Linux select cannot watch descriptors of 1024 and above, so a
    // bridge relying on it would fail here.
    for (int i = 0; i < 1100; ++i) filler.fds.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_GT(filler.fds.back(), 1024);
    rig->Bridge->Start();  // its socket is made now, past them
    EXPECT_TRUE(watcher.WaitFor([](const ProbeMessage& m) { return m.Payload == "online"; }));
    ASSERT_TRUE(probe.Publish("zent/room-a/send", R"({"protocol":"NEC","command":"VolUp"})"));
    const auto result = probe.WaitOn("zent/room-a/result");
    ASSERT_TRUE(result);
    EXPECT_EQ(json::parse(result->Payload)["status"], 1) << result->Payload;
    // Ends the bridge while the fillers are still open. Left to the end of the scope, filler would
    // go first, as it was declared later.
    rig.reset();
}

TEST_F(BridgeBroker, ASendMessageTransmitsAndIsAnswered) {
    auto rig = Started("room-a");
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("zent/room-a/result"));

    // The short form of a request, protocol and command joined by "&". The correlation given with
    // it comes back twice, with the message and inside the JSON.
    ASSERT_TRUE(probe.Publish("zent/room-a/send", "NEC&VolUp", false, "req-1"));
    const auto first = probe.WaitOn("zent/room-a/result");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Correlation, "req-1");
    const json answer = json::parse(first->Payload);
    EXPECT_EQ(answer["request"], "send");
    // Status 1 stands for a send that worked; the refused requests in the next test get 0.
    EXPECT_EQ(answer["status"], 1);
    EXPECT_EQ(answer["line"], "Command sent successfully!");
    EXPECT_EQ(answer["correlation"], "req-1");

    // Without this the answer to the first request would still be there and satisfy the next wait
    // before the second send was done.
    probe.Clear();
    // The JSON form can also carry a zone and a count, which must reach the service unchanged.
    ASSERT_TRUE(probe.Publish("zent/room-a/send", R"({"protocol":"SONY","command":"Power","zone":3,"count":2})"));
    ASSERT_TRUE(probe.WaitOn("zent/room-a/result"));
    const auto sends = rig->Commands.Sends();
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].Protocol, "NEC");
    EXPECT_EQ(sends[0].Command, "VolUp");
    EXPECT_EQ(sends[1].Protocol, "SONY");
    EXPECT_EQ(sends[1].Zone, 3);
    EXPECT_EQ(sends[1].Count, 2);
    EXPECT_EQ(sends[1].Origin, "mqtt");
}

TEST_F(BridgeBroker, AMalformedOrUnknownSendIsAnsweredWithAnErrorAndSendsNothing) {
    auto rig = Started("room-a");
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("zent/room-a/result"));
    // JSON cut short, a protocol without a command, a zone out of range, an unknown command, and
    // two payloads that are too long. Each must get its own answer, so the number of answers
    // waited for is the size of this list.
    const std::vector<std::string> bad = {"{\"protocol\":", "NEC", R"({"protocol":"NEC","command":"VolUp","zone":12})",
                                          "NEC&NoSuchCommand", std::string(5000, 'x'),
                                          std::string(100 * 1024, 'x')};
    for (const std::string& payload : bad) ASSERT_TRUE(probe.Publish("zent/room-a/send", payload));
    ASSERT_TRUE(probe.WaitForCount([](const ProbeMessage& m) { return m.Topic == "zent/room-a/result"; },
                                   bad.size()));
    for (const ProbeMessage& result : probe.On("zent/room-a/result")) {
        const json answer = json::parse(result.Payload);
        EXPECT_EQ(answer["status"], 0) << result.Payload;
        EXPECT_FALSE(answer["line"].get<std::string>().empty());
    }
    EXPECT_TRUE(rig->Commands.Sends().empty());
    // The connection must survive the long payloads as well: they are refused one by one, not by
    // dropping the broker.
    EXPECT_TRUE(rig->Bridge->IsConnected());
}

TEST_F(BridgeBroker, FireMessagesFireOutputEvents) {
    auto rig = Started("room-a");
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("zent/room-a/result"));
    ASSERT_TRUE(probe.Publish("zent/room-a/fire", "known-output"));
    const auto fired = probe.WaitOn("zent/room-a/result");
    ASSERT_TRUE(fired);
    EXPECT_EQ(json::parse(fired->Payload)["status"], 1);
    EXPECT_EQ(json::parse(fired->Payload)["request"], "fire");
    EXPECT_EQ(rig->Commands.Fired(), std::vector<std::string>{"known-output"});

    probe.Clear();
    // The same output that fired above is now refused, so the answer depends on the service's
    // state and not on the name.
    rig->Commands.SetRunning(false);
    ASSERT_TRUE(probe.Publish("zent/room-a/fire", "known-output"));
    const auto refused = probe.WaitOn("zent/room-a/result");
    ASSERT_TRUE(refused);
    EXPECT_EQ(json::parse(refused->Payload)["line"], "the output plug-in is not running");
}

TEST_F(BridgeBroker, ARedeliveredCommandIsCarriedOutOnce) {
    auto rig = Started("room-a");
    // Handed straight to the bridge, because the packet ID 42 has to be chosen here; over the
    // network the broker would pick it.
    const MqttMessage message{rig->Bridge->Topics().Send(), "NEC&VolUp", 42, false, ""};
    rig->Bridge->HandleMessage(message);
    rig->Bridge->HandleMessage(message);  // QoS 1 delivered again, same packet ID
    // Only the ID differs. Duplicates are told by it and not by the text, so three deliveries make
    // two sends.
    MqttMessage next = message;
    next.PacketId = 43;
    rig->Bridge->HandleMessage(next);  // the same words asked again: a second send
    ASSERT_TRUE(rig->Commands.WaitForSends(2));
    // The wait above ends at the second send; the pause gives a wrong third one time to appear
    // before the count.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(rig->Commands.Sends().size(), 2u);
}

TEST_F(BridgeBroker, ARetainedCommandIsNeverCarriedOut) {
    MqttProbe probe(broker.Port());
    // Stored in the broker before the bridge exists, so it is handed over as retained when the
    // bridge subscribes. Were it carried out, each new connection could transmit it again.
    ASSERT_TRUE(probe.Publish("zent/room-a/send", "NEC&VolUp", true));
    ASSERT_TRUE(probe.Subscribe("zent/room-a/result"));
    auto rig = Started("room-a");
    const auto answer = probe.WaitOn("zent/room-a/result");
    ASSERT_TRUE(answer);
    EXPECT_EQ(json::parse(answer->Payload)["line"], "a retained command is not carried out");
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(rig->Commands.Sends().empty());
}

// Returns what the broker has stored under the filter, by topic. A new subscriber gets stored
// messages with the retained flag set and live ones without it, which is how the two are told
// apart. The broker does not say when the stored ones are finished, hence the fixed pause.
std::map<std::string, std::string> RetainedConfigs(int port, const std::string& filter) {
    MqttProbe reader(port, "config-reader");
    EXPECT_TRUE(reader.Subscribe(filter));
    std::this_thread::sleep_for(300ms);
    std::map<std::string, std::string> configs;
    for (const ProbeMessage& message : reader.Messages())
        if (message.Retained) configs[message.Topic] = message.Payload;
    return configs;
}

// Each plus matches exactly one topic level, here the kind of entity and the name of the config,
// so the filter covers this node and no other.
constexpr const char* kNodeConfigs = "homeassistant/+/zent_room-a/+/config";

TEST_F(BridgeBroker, DiscoveryConfigsAreRetainedValidAndFollowTheStoredCommands) {
    auto rig = Started("room-a");
    std::this_thread::sleep_for(300ms);
    const auto configs = RetainedConfigs(broker.Port(), kNodeConfigs);
    // One config for each protocol and two for each command make 2 + 2 * 3 = 8, the number that
    // later tests wait for.
    ASSERT_EQ(configs.size(), 2u + 2u * 3u);  // two protocols, three commands
    for (const auto& [topic, payload] : configs) {
        ASSERT_TRUE(json::accept(payload)) << topic;
        const auto problems = DiscoveryProblems(topic, json::parse(payload));
        // The text after EXPECT_TRUE is evaluated only on failure, when the list has a first
        // problem to show.
        EXPECT_TRUE(problems.empty()) << topic << ": " << problems.front();
    }
    // The "&" of "NEC&VolUp" appears in the topic as an underscore and its hex code, 26.
    const std::string volUp = "homeassistant/button/zent_room-a/send_NEC_26VolUp/config";
    ASSERT_EQ(configs.count(volUp), 1u);

    // NEC VolUp deleted, NEC Mute stored.
    auto library = SmallLibrary();
    // Replaced in place, so the number of commands stays at three and the number of configs at 8;
    // only their topics and the event types change.
    library[0].Commands[1] = {"Mute", "G0000000101010101"};
    rig->Commands.SetProtocols(library);
    hosting::BusEntry changed;
    changed.Kind = hosting::BusKind::ConfigChanged;
    changed.Value = "tovrel.cfg";
    // The new library alone tells the bridge nothing; this entry on the bus makes it compare and
    // publish again.
    rig->Bus.Publish(changed);
    const std::string mute = "homeassistant/button/zent_room-a/send_NEC_26Mute/config";
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe(mute));
    ASSERT_TRUE(probe.WaitOn(mute));
    // The new config is there, but the removal of the old one may still be on its way.
    std::this_thread::sleep_for(200ms);
    const auto after = RetainedConfigs(broker.Port(), kNodeConfigs);
    EXPECT_EQ(after.size(), configs.size());
    EXPECT_EQ(after.count(volUp), 0u);
    EXPECT_EQ(after.count(mute), 1u);
    // The event types follow the order of the stored commands, with Mute in the place VolUp had.
    const json event = json::parse(after.at("homeassistant/event/zent_room-a/received_NEC/config"));
    EXPECT_EQ(event["event_types"], json::parse(R"(["Power","Mute"])"));
}

TEST_F(BridgeBroker, ConfigsOfCommandsDeletedWhileTheHostWasDownAreCleared) {
    const std::string stale = "homeassistant/button/zent_room-a/send_NEC_26Gone/config";
    const std::string otherNode = "homeassistant/button/zent_room-b/send_NEC_26Gone/config";
    {
        // Plays the part of an earlier run: the configs are retained and the client is gone before
        // the bridge starts.
        MqttProbe before(broker.Port());
        ASSERT_TRUE(before.Publish(stale, R"({"name":"gone"})", true));
        ASSERT_TRUE(before.Publish(otherNode, R"({"name":"gone"})", true));
    }
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe(stale));
    auto rig = Started("room-a");
    // The probe first receives the stored config and then, once the bridge has found no such
    // command, the empty message that clears it.
    EXPECT_TRUE(probe.WaitFor([&](const ProbeMessage& m) { return IsPayload(m, stale, ""); }, 3s));
    const auto configs = RetainedConfigs(broker.Port(), "homeassistant/#");
    EXPECT_EQ(configs.count(stale), 0u);
    EXPECT_EQ(configs.count(otherNode), 1u);  // another node's config is not ours to clear
}

TEST_F(BridgeBroker, ConfigsComeAgainWhenHomeAssistantSaysOnline) {
    auto rig = Started("room-a");
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe(kNodeConfigs));
    // The subscription first brings the stored configs; they must have arrived before Clear, or
    // they would count as answers to the "online" below.
    std::this_thread::sleep_for(300ms);
    probe.Clear();
    ASSERT_TRUE(probe.Publish("homeassistant/status", "online"));
    EXPECT_TRUE(probe.WaitForCount([](const ProbeMessage&) { return true; }, 8, 3s));
    // The flag is off on messages sent live to an existing subscriber, so these were published
    // anew and did not come from the broker's store.
    for (const ProbeMessage& message : probe.Messages()) EXPECT_FALSE(message.Retained);
}

TEST_F(BridgeBroker, AnnouncementsAskedForWhileOneWaitsAreMadeOnce) {
    auto rig = Started("room-a");
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe(kNodeConfigs));
    std::this_thread::sleep_for(300ms);
    // The announcement at the start has already called for the stored commands, so only the
    // difference from here on counts.
    const std::size_t before = rig->Commands.StoredCommandsCalls();
    rig->Commands.HoldStoredCommands(true);  // the first announcement waits for the UI thread
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(probe.Publish("homeassistant/status", "online"));
    // All twenty messages should have reached the bridge before the first announcement is let go;
    // late ones could start a third.
    std::this_thread::sleep_for(300ms);
    probe.Clear();
    rig->Commands.HoldStoredCommands(false);
    EXPECT_TRUE(probe.WaitForCount([](const ProbeMessage&) { return true; }, 8, 3s));
    std::this_thread::sleep_for(500ms);
    // The one under way and one more for all that came meanwhile, each forced (sent whole).
    EXPECT_EQ(rig->Commands.StoredCommandsCalls() - before, 2u);
    // Two announcements of 8 configs each. The pause before gives a third one time to show itself.
    EXPECT_EQ(probe.Messages().size(), 16u);
}

TEST_F(BridgeBroker, NoDiscoveryPublishesNoConfigs) {
    // Begun from SettingsFor, so that Node is set and Started keeps the changed Discovery.
    auto settings = SettingsFor(broker.Port(), "room-a");
    settings.Discovery = false;
    auto rig = Started("room-a", settings);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(RetainedConfigs(broker.Port(), "homeassistant/#").empty());
}

TEST_F(BridgeBroker, ACleanStopSaysOffline) {
    auto rig = Started("room-a");
    rig->Bridge->Stop();
    // This client connects only after the stop, so the "offline" it reads must have been retained
    // by the broker.
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe("zent/room-a/status"));
    const auto status = probe.WaitOn("zent/room-a/status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Payload, "offline");
    EXPECT_TRUE(status->Retained);
}

TEST_F(BridgeBroker, TwoNodesOnOneBrokerDoNotSeeEachOthersCommands) {
    auto roomA = Started("room-a");
    auto roomB = Started("room-b");
    MqttProbe probe(broker.Port());
    // The plus stands for either node, so a message on the wrong node's topic would be seen too.
    ASSERT_TRUE(probe.Subscribe("zent/+/result"));
    ASSERT_TRUE(probe.Subscribe("zent/+/received"));
    ASSERT_TRUE(probe.Publish("zent/room-b/send", "NEC&Power"));
    ASSERT_TRUE(roomB->Commands.WaitForSends(1));
    roomA->Bus.Publish(ReceivedEntry("SONY", "Power"));
    ASSERT_TRUE(probe.WaitOn("zent/room-a/received"));
    ASSERT_TRUE(probe.WaitOn("zent/room-b/result"));
    // Both expected messages are in; the pause lets a stray one from the other node arrive before
    // the checks for absence.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(roomA->Commands.Sends().empty());
    EXPECT_TRUE(probe.On("zent/room-a/result").empty());
    EXPECT_TRUE(probe.On("zent/room-b/received").empty());
}

TEST(BridgeBrokerFaults, ABrokerDownAtStartIsTriedAgainAndLoggedOnce) {
    if (!HaveMosquitto()) GTEST_SKIP() << "mosquitto is not installed";
    // Made but not started: the port is already known, so the bridge can be pointed at it while
    // nobody listens there.
    MqttBroker broker;
    BridgeRig rig(SettingsFor(broker.Port(), "room-a"));
    rig.Bridge->Start();
    // Tries at about 0, 0.5, 1.5 and 3.5 s.
    std::this_thread::sleep_for(2s);
    // Several tries have failed by now, but only the first may write a line, or a broker that is
    // down for long would flood the log.
    EXPECT_EQ(rig.Log.Count("cannot connect to the broker"), 1u) << ::testing::PrintToString(rig.Log.Lines());
    ASSERT_TRUE(broker.Start());
    // The next try is due at about 3.5 s, so the wait must be longer than the pause between tries.
    EXPECT_TRUE(rig.Log.WaitFor("connected to mqtt://127.0.0.1", 10s));
    EXPECT_TRUE(rig.Bridge->IsConnected());
    EXPECT_EQ(rig.Log.Count("cannot connect to the broker"), 1u);
}

TEST(BridgeBrokerFaults, ARestartedBrokerLosesNoAcknowledgedSendAndTheHostAnnouncesAgain) {
    if (!HaveMosquitto()) GTEST_SKIP() << "mosquitto is not installed";
    MqttBroker broker(BrokerOptions{true, "", ""});
    ASSERT_TRUE(broker.Start());
    BridgeRig rig(SettingsFor(broker.Port(), "room-a"));
    rig.Bridge->Start();
    ASSERT_TRUE(rig.Log.WaitFor("connected to"));
    std::this_thread::sleep_for(300ms);  // subscribed

    broker.Stop();
    // The bridge must have noticed the loss before the broker returns, so that what follows is a
    // real reconnect.
    ASSERT_TRUE(rig.Log.WaitFor("lost the connection"));
    ASSERT_TRUE(broker.Start());
    // Published while the host is still away: the broker holds them for its session.
    MqttProbe probe(broker.Port());
    ASSERT_TRUE(probe.Subscribe(kNodeConfigs));
    ASSERT_TRUE(probe.Subscribe("zent/room-a/status"));
    // Drops the stored status and configs that the subscriptions brought, leaving room for what
    // the bridge announces on its return.
    probe.Clear();
    constexpr int kSends = 5;
    // Even numbers ask for VolUp and odd ones for Power: three of the one and two of the other.
    for (int i = 0; i < kSends; ++i)
        ASSERT_TRUE(probe.Publish("zent/room-a/send", i % 2 == 0 ? "NEC&VolUp" : "NEC&Power"));
    EXPECT_TRUE(rig.Commands.WaitForSends(kSends, 10s));
    EXPECT_TRUE(rig.Log.WaitFor("connected again"));
    // Announced again: online, and the configs.
    EXPECT_TRUE(probe.WaitFor([](const ProbeMessage& m) { return m.Payload == "online" && !m.Retained; }, 5s));
    EXPECT_TRUE(probe.WaitFor([&](const ProbeMessage& m) { return m.Topic.rfind("homeassistant/", 0) == 0 && !m.Retained; }, 5s));
    std::this_thread::sleep_for(500ms);
    // Exactly five: none lost while the bridge was away, and none carried out twice after a
    // redelivery, for which the pause leaves time.
    EXPECT_EQ(rig.Commands.Sends().size(), static_cast<std::size_t>(kSends));
}

TEST(BridgeBrokerFaults, AWrongPasswordIsLoggedClearlyAndTheBridgeRunsOn) {
    if (!HaveMosquitto()) GTEST_SKIP() << "mosquitto is not installed";
    MqttBroker broker(BrokerOptions{false, "zent", "right-password"});
    ASSERT_TRUE(broker.Start());
    auto settings = SettingsFor(broker.Port(), "room-a");
    settings.User = "zent";
    settings.Password = "wrong-password";
    BridgeRig wrong(settings);
    wrong.Bridge->Start();
    ASSERT_TRUE(wrong.Log.WaitFor("refused the connection"));
    std::this_thread::sleep_for(1600ms);  // more tries, no more lines
    EXPECT_EQ(wrong.Log.Count("refused the connection"), 1u) << ::testing::PrintToString(wrong.Log.Lines());
    // The log may tell of the refusal but must not contain the password that was tried.
    for (const std::string& line : wrong.Log.Lines()) EXPECT_EQ(line.find("wrong-password"), std::string::npos);
    EXPECT_FALSE(wrong.Bridge->IsConnected());

    // The same broker and user with only the password changed, so the refusal above came from the
    // password alone.
    settings.Password = "right-password";
    BridgeRig right(settings);
    right.Bridge->Start();
    EXPECT_TRUE(right.Log.WaitFor("connected to"));
}

TEST(BridgeBrokerFaults, TlsWithTheBrokersAuthorityConnectsAndWithAnotherDoesNot) {
    // The shell's exit status is 0 only if openssl is found; the output is discarded because just
    // the status matters.
    if (!HaveMosquitto() || std::system("command -v openssl >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "mosquitto or openssl is not installed";
    MqttBroker broker(BrokerOptions{false, "", "", true});
    ASSERT_TRUE(broker.Start()) << broker.LogText();
    MqttBroker other(BrokerOptions{false, "", "", true});  // only for its authority

    auto settings = SettingsFor(broker.Port(), "room-a");
    settings.Broker.Tls = true;
    settings.CaFile = broker.CaFile();
    BridgeRig trusted(settings);
    trusted.Bridge->Start();
    EXPECT_TRUE(trusted.Log.WaitFor("connected to mqtts://127.0.0.1:" + std::to_string(broker.Port())))
        << ::testing::PrintToString(trusted.Log.Lines());

    // The first bridge is still running, so the second takes another node name to keep the two
    // apart on the broker.
    settings.Node = "room-b";
    settings.CaFile = other.CaFile();
    BridgeRig untrusted(settings);
    untrusted.Bridge->Start();
    // No log line marks the point where a connection will never come, so the test waits long
    // enough for more than one try.
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(untrusted.Bridge->IsConnected());
    // The failure line reads "cannot connect to", which does not contain "connected to", so this
    // count stays 0 even though a line was logged.
    EXPECT_EQ(untrusted.Log.Count("connected to"), 0u);
    // One line for all the failed tries, as with a broker that is down; the assertion also guards
    // the front() below.
    ASSERT_EQ(untrusted.Log.Lines().size(), 1u) << ::testing::PrintToString(untrusted.Log.Lines());
    EXPECT_NE(untrusted.Log.Lines().front().find("cannot connect to the broker at mqtts://127.0.0.1"),
              std::string::npos) << untrusted.Log.Lines().front();
}

}  // namespace
}  // namespace zent::mqtt::testing
