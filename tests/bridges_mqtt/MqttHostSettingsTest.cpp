// The host's MQTT options: given alone or together, checked, and turned into the bridge's
// settings; the password comes from its file and never appears in a message.
#include <gtest/gtest.h>

#include <fstream>

#include "ConfigFixture.h"
#include "zent/mqtt/MqttHostSettings.h"

namespace zent::mqtt {
namespace {

// Passed to every TakeMqttOption call in these tests; always answers true.
bool Switch() { return true; }

hosting::MqttHostOptions Parsed(const std::vector<std::string>& arguments) {
    hosting::MqttHostOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Captures i by reference, so an option that asks for its value also consumes it: for
        // --mqtt at 0 the value is read at 1 and the loop goes on at 2. A missing value makes at()
        // throw.
        const auto value = [&]() -> const std::string& { return arguments.at(++i); };
        EXPECT_TRUE(hosting::TakeMqttOption(arguments[i], value, Switch, options)) << arguments[i];
    }
    // Runs once all arguments are taken, so a rule about two options does not depend on their
    // order.
    hosting::CheckMqttOptions(options);
    return options;
}

// Covers taking, checking and converting, so the message may come from any of the three. Accepted
// options give an empty string, in which no expected reason can be found, so the case fails.
// Exceptions that are not invalid_argument pass through.
std::string Refusal(const std::vector<std::string>& arguments, const std::string& host = "pi") {
    try {
        SettingsFromOptions(Parsed(arguments), host);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

TEST(MqttHostSettings, TheDefaults) {
    const MqttSettings settings = SettingsFromOptions(Parsed({"--mqtt", "mqtt://127.0.0.1:1884"}), "living.room");
    EXPECT_EQ(settings.Broker.Port, 1884);
    // Without --mqtt-node the node comes from the host name, here living.room with its dot left
    // out.
    EXPECT_EQ(settings.Node, "livingroom");
    EXPECT_EQ(settings.Prefix, "zent");
    EXPECT_TRUE(settings.Discovery);
    EXPECT_EQ(settings.DiscoveryPrefix, "homeassistant");
    EXPECT_TRUE(settings.User.empty());
}

TEST(MqttHostSettings, EveryOption) {
    fixture::TempFolder folder;
    // The file ends in a newline, but the password expected below does not have it.
    std::ofstream(folder.Path() / "pw") << "hunter2hunter2\n";
    // Left empty: the options are accepted all the same, so this test does not depend on a real
    // certificate.
    std::ofstream(folder.Path() / "ca.pem") << "";
    const MqttSettings settings = SettingsFromOptions(
        Parsed({"--mqtt", "mqtts://broker", "--mqtt-ca", (folder.Path() / "ca.pem").string(),
                "--mqtt-user", "zent", "--mqtt-password-file", (folder.Path() / "pw").string(),
                "--mqtt-node", "room_b", "--mqtt-prefix", "home/ir", "--no-discovery",
                "--discovery-prefix", "ha"}),
        "pi");
    EXPECT_TRUE(settings.Broker.Tls);
    EXPECT_EQ(settings.User, "zent");
    EXPECT_EQ(settings.Password, "hunter2hunter2");
    // The given node wins over the host name "pi".
    EXPECT_EQ(settings.Node, "room_b");
    EXPECT_EQ(settings.Prefix, "home/ir");
    EXPECT_FALSE(settings.Discovery);
    EXPECT_EQ(settings.DiscoveryPrefix, "ha");
}

TEST(MqttHostSettings, OptionsThatAreRefused) {
    // Each case pairs the arguments with a piece of the expected message. A case needs at least
    // two arguments, because the failure text below prints the first two.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--mqtt", "127.0.0.1"}, "--mqtt takes"},
        {{"--mqtt", "mqtt://h", "--mqtt-ca", "/x"}, "mqtts://"},
        {{"--mqtt", "mqtt://h", "--mqtt-node", "a/b"}, "--mqtt-node"},
        {{"--mqtt", "mqtt://h", "--mqtt-prefix", "a/#"}, "--mqtt-prefix"},
        {{"--mqtt", "mqtt://h", "--discovery-prefix", ""}, "--discovery-prefix"},
        {{"--mqtt", "mqtt://h", "--mqtt-user", "u", "--mqtt-password-file", "/nonexistent/pw"},
         "cannot be read"},
    };
    for (const auto& [arguments, reason] : cases)
        EXPECT_NE(Refusal(arguments).find(reason), std::string::npos) << arguments[0] << " " << arguments[1];
}

TEST(MqttHostSettings, OptionsThatNeedAnother) {
    // The first six lack --mqtt; the last has it but gives a password file without a user.
    const std::vector<std::vector<std::string>> cases = {
        {"--mqtt-user", "u"}, {"--no-discovery"}, {"--mqtt-node", "n"}, {"--mqtt-prefix", "p"},
        {"--discovery-prefix", "d"}, {"--mqtt-ca", "/ca"},
        {"--mqtt", "mqtt://h", "--mqtt-password-file", "/pw"},
    };
    for (const auto& arguments : cases) {
        hosting::MqttHostOptions options;
        // Repeats the loop of Parsed without its final check, so that EXPECT_THROW covers the
        // check alone and an exception while taking an option fails the test.
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const auto value = [&]() -> const std::string& { return arguments.at(++i); };
            hosting::TakeMqttOption(arguments[i], value, Switch, options);
        }
        EXPECT_THROW(hosting::CheckMqttOptions(options), std::invalid_argument) << arguments[0];
    }
    hosting::MqttHostOptions none;
    // An option that is not one of MQTT's is answered with false, not an exception. The lambda
    // returns none.Url only because it needs a string that outlives the call.
    EXPECT_FALSE(hosting::TakeMqttOption("--listen", [&]() -> const std::string& { return none.Url; }, Switch, none));
}

}  // namespace
}  // namespace zent::mqtt
