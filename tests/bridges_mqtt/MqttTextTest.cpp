// Names in topics and discovery IDs: the escaped form, read back exactly, and host names
// reduced to a node ID.
#include <gtest/gtest.h>

#include "zent/mqtt/MqttText.h"

namespace zent::mqtt {
namespace {

struct EscapeCase {
    std::string Name;
    std::string Escaped;
};

// Each byte with a special meaning becomes an underscore and two upper-case hex digits. An
// underscore is itself escaped only where it would read as such an escape: in "__2F" the first
// stays and the second becomes _5F, giving "__5F2F".
TEST(MqttText, EscapesWhatTopicsAndDiscoveryGiveAMeaningTo) {
    const std::vector<EscapeCase> cases = {
        {"tour-tv-on", "tour-tv-on"},
        {"living_room", "living_room"},
        {"a/b", "a_2Fb"},
        {"+", "_2B"},
        {"#", "_23"},
        {"Vol Up", "Vol_20Up"},
        {"NEC&Power", "NEC_26Power"},
        {"_41", "_5F41"},     // would read back as "A"
        {"_4f", "_4f"},       // lower-case hex is not an escape
        {"_", "_"},
        {"a_", "a_"},
        {"__2F", "__5F2F"},
        {std::string("\xC3\xA9", 2), "_C3_A9"},
        {std::string("a\0b", 3), "a_00b"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(EscapeId(c.Name), c.Escaped) << c.Name;
        EXPECT_EQ(UnescapeId(c.Escaped), c.Name) << c.Escaped;
        EXPECT_TRUE(c.Name.empty() || IsDiscoveryId(EscapeId(c.Name))) << c.Name;
    }
}

// Putting an underscore after every byte places literal underscores directly before escapes, as in
// "_00__01_", where a careless reader would split wrongly.
TEST(MqttText, EveryByteReadsBackAfterEscaping) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all += static_cast<char>(c);
        all += '_';
    }
    const std::string escaped = EscapeId(all);
    EXPECT_TRUE(IsDiscoveryId(escaped));
    EXPECT_EQ(UnescapeId(escaped), all);
}

// A character that escaping would have replaced yields no name at all.
TEST(MqttText, RefusesTextEscapingNeverWrites) {
    EXPECT_EQ(UnescapeId("a/b"), std::nullopt);
    EXPECT_EQ(UnescapeId("a b"), std::nullopt);
}

// Unlike EscapeId, this drops unsuitable characters, so it cannot be reversed. When nothing
// remains, the fallback is "zent".
TEST(MqttText, NodeFromHostName) {
    EXPECT_EQ(NodeFromHostName("living-room"), "living-room");
    EXPECT_EQ(NodeFromHostName("pi.local"), "pilocal");
    EXPECT_EQ(NodeFromHostName("my_host 2"), "my_host2");
    EXPECT_EQ(NodeFromHostName("..."), "zent");
    EXPECT_EQ(NodeFromHostName(""), "zent");
}

// Slashes may only separate non-empty levels, and the wildcards + and # are refused anywhere.
TEST(MqttText, TopicPrefix) {
    for (const char* good : {"zent", "home/zent", "a-b_c"}) EXPECT_TRUE(IsTopicPrefix(good)) << good;
    for (const char* bad : {"", "/zent", "zent/", "a//b", "a/+", "#", "a+b"})
        EXPECT_FALSE(IsTopicPrefix(bad)) << bad;
}

}  // namespace
}  // namespace zent::mqtt
