// Home Assistant discovery: every config is one Home Assistant takes, IDs are stable and use
// only the allowed characters, and the plan says what to publish again and what to clear.
#include <gtest/gtest.h>

#include <set>

#include "DiscoveryRules.h"
#include "FakeCommands.h"
#include "zent/mqtt/DiscoveryConfig.h"

namespace zent::mqtt {
namespace {

using nlohmann::json;
using testing::DiscoveryProblems;

DiscoveryIdentity Identity() {
    DiscoveryIdentity identity;
    identity.Node = "living-room";
    identity.Version = "0.1";
    return identity;
}

// Static because callers get a reference, which must stay valid after the return.
const MqttTopics& Topics() {
    static const MqttTopics topics("zent", "living-room");
    return topics;
}

TEST(DiscoveryConfig, EveryConfigHasWhatHomeAssistantRequires) {
    auto library = testing::SmallLibrary();
    // Slash, plus, space and hash are special in MQTT topics or outside the ID characters, so this
    // entry exercises the escaping. The next one has no commands and must add no config at all.
    library.push_back({"Odd/Name+", 3, {{"Vol Up#", "G1"}}});
    library.push_back({"Empty", 3, {}});
    const auto configs = DiscoveryConfigs(Identity(), Topics(), library);
    // An event per protocol that has commands, a button and a trigger per command.
    ASSERT_EQ(configs.size(), 3u + 2u * 4u);
    std::set<std::string> topics;
    std::set<std::string> uniqueIds;
    for (const DiscoveryConfig& config : configs) {
        const json payload = json::parse(config.Payload);
        const auto problems = DiscoveryProblems(config.Topic, payload);
        // The streamed text is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(problems.empty()) << config.Topic << ": " << problems.front();
        topics.insert(config.Topic);
        if (payload.contains("unique_id")) uniqueIds.insert(payload["unique_id"].get<std::string>());
    }
    // Sets drop duplicates, so equal sizes prove that no two configs share a topic, where one
    // would replace the other on the broker.
    EXPECT_EQ(topics.size(), configs.size());
    // Three events and four buttons give 7 IDs out of 11 configs. The four triggers carry no
    // unique_id, so a duplicate among the others would make this smaller.
    EXPECT_EQ(uniqueIds.size(), 3u + 4u);
}

// Commands travel as plain text in payloads but escaped in topics. An escaped character becomes an
// underscore and its hex code: "/" turns into _2F and a space into _20. The "&" between protocol
// and command becomes _26, so "Odd/Name" with "Vol Up" ends as Odd_2FName_26Vol_20Up.
TEST(DiscoveryConfig, AButtonSendsItsCommandAndAnEventListsItsProtocolsCommands) {
    const json button = json::parse(ButtonConfig(Identity(), Topics(), "NEC", "VolUp").Payload);
    EXPECT_EQ(button["command_topic"], "zent/living-room/send");
    EXPECT_EQ(button["payload_press"], "NEC&VolUp");
    EXPECT_EQ(button["availability_topic"], "zent/living-room/status");

    const auto event = EventConfig(Identity(), Topics(), testing::SmallLibrary()[0]);
    EXPECT_EQ(event.Topic, "homeassistant/event/zent_living-room/received_NEC/config");
    const json payload = json::parse(event.Payload);
    EXPECT_EQ(payload["state_topic"], "zent/living-room/event/NEC");
    EXPECT_EQ(payload["event_types"], json::parse(R"(["Power","VolUp"])"));

    const auto trigger = TriggerConfig(Identity(), Topics(), "Odd/Name", "Vol Up");
    EXPECT_EQ(trigger.Topic,
              "homeassistant/device_automation/zent_living-room/pressed_Odd_2FName_26Vol_20Up/config");
    const json triggerPayload = json::parse(trigger.Payload);
    EXPECT_EQ(triggerPayload["topic"], "zent/living-room/event/Odd_2FName");
    // The trigger compares against the payload, so this has to be the unescaped command name.
    EXPECT_EQ(triggerPayload["payload"], "Vol Up");
}

// Compares position by position, so the order must be repeatable as well as the content. The size
// check is an ASSERT because the loop indexes both lists.
TEST(DiscoveryConfig, TheSameCommandsGiveTheSameConfigs) {
    const auto first = DiscoveryConfigs(Identity(), Topics(), testing::SmallLibrary());
    const auto second = DiscoveryConfigs(Identity(), Topics(), testing::SmallLibrary());
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].Topic, second[i].Topic);
        EXPECT_EQ(first[i].Payload, second[i].Payload);
    }
}

TEST(DiscoveryConfig, DiscoveryPrefixAndNodeFilter) {
    DiscoveryIdentity identity = Identity();
    identity.DiscoveryPrefix = "ha";
    // The wildcards stand for the component and the object ID, so one subscription covers the
    // buttons, events and triggers of this node but not those of other nodes.
    EXPECT_EQ(DiscoveryConfigFilter(identity), "ha/+/zent_living-room/+/config");
    EXPECT_EQ(DiscoveryStatusTopic(identity), "ha/status");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(ButtonConfig(identity, Topics(), "NEC", "Power").Topic.rfind("ha/button/", 0), 0u);
}

std::set<std::string> TopicsOf(const std::vector<DiscoveryConfig>& configs) {
    std::set<std::string> topics;
    for (const DiscoveryConfig& config : configs) topics.insert(config.Topic);
    return topics;
}

// The steps build on each other, since each Plan is compared with what the previous one left in
// state. The first publishes everything, the same list again publishes nothing, and passing true
// publishes everything although nothing changed.
TEST(DiscoveryState, PublishesWhatChangedAndClearsWhatWentAway) {
    DiscoveryState state;
    const auto full = DiscoveryConfigs(Identity(), Topics(), testing::SmallLibrary());
    EXPECT_EQ(state.Plan(full, false).Publish.size(), full.size());
    EXPECT_TRUE(state.Plan(full, false).Publish.empty());
    EXPECT_EQ(state.Plan(full, true).Publish.size(), full.size());

    auto fewer = testing::SmallLibrary();
    fewer[0].Commands.pop_back();  // NEC VolUp deleted
    // Losing VolUp removes its button and trigger topics, so both are cleared. The event topic
    // stays because Power is left, but its payload changed, so it is published again.
    const auto changes = state.Plan(DiscoveryConfigs(Identity(), Topics(), fewer), false);
    EXPECT_EQ(std::set<std::string>(changes.Clear.begin(), changes.Clear.end()),
              (std::set<std::string>{ButtonConfig(Identity(), Topics(), "NEC", "VolUp").Topic,
                                     TriggerConfig(Identity(), Topics(), "NEC", "VolUp").Topic}));
    // The NEC event lost an event type.
    EXPECT_EQ(TopicsOf(changes.Publish), (std::set<std::string>{EventConfig(Identity(), Topics(), fewer[0]).Topic}));
}

// FoundRetained returns true when the topic should be cleared right away. Before the first Plan
// there is nothing to compare with, so it returns false even for the stale topic, remembers it,
// and the Plan then lists it under Clear.
TEST(DiscoveryState, RetainedConfigsWithNothingBehindThemAreCleared) {
    DiscoveryState state;
    const std::string stale = ButtonConfig(Identity(), Topics(), "NEC", "Gone").Topic;
    const std::string kept = ButtonConfig(Identity(), Topics(), "NEC", "Power").Topic;
    // Found before the commands are known: kept for the plan to judge.
    EXPECT_FALSE(state.FoundRetained(stale));
    EXPECT_FALSE(state.FoundRetained(kept));
    const auto changes = state.Plan(DiscoveryConfigs(Identity(), Topics(), testing::SmallLibrary()), true);
    // Only the stale topic is listed, as the kept one matches a config in the plan.
    EXPECT_EQ(changes.Clear, std::vector<std::string>{stale});
    // Found after: judged at once.
    EXPECT_TRUE(state.FoundRetained(stale));
    EXPECT_FALSE(state.FoundRetained(kept));
}

}  // namespace
}  // namespace zent::mqtt
