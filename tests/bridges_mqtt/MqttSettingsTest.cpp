// The broker's address as a person writes it, and the password file.
#include <gtest/gtest.h>

#include <fstream>

#include "ConfigFixture.h"
#include "zent/mqtt/MqttSettings.h"

namespace zent::mqtt {
namespace {

TEST(MqttSettings, BrokerUrls) {
    struct Case {
        std::string Url;
        std::string Host;
        int Port;
        bool Tls;
    };
    // Without a port, mqtt gives 1883 and mqtts 8883. An IPv6 address loses its brackets, and a
    // lone trailing slash is accepted.
    const std::vector<Case> cases = {
        {"mqtt://127.0.0.1:1884", "127.0.0.1", 1884, false},
        {"mqtt://broker.lan", "broker.lan", 1883, false},
        {"mqtts://broker.lan", "broker.lan", 8883, true},
        {"mqtts://broker.lan:443/", "broker.lan", 443, true},
        {"mqtt://[::1]:1883", "::1", 1883, false},
        {"mqtt://[::1]", "::1", 1883, false},
    };
    for (const Case& c : cases) {
        const auto broker = ParseBrokerUrl(c.Url);
        ASSERT_TRUE(broker) << c.Url;
        EXPECT_EQ(broker->Host, c.Host) << c.Url;
        EXPECT_EQ(broker->Port, c.Port) << c.Url;
        EXPECT_EQ(broker->Tls, c.Tls) << c.Url;
    }
    // Ports outside 1 to 65535 are refused, as are an empty port after the colon and trailing
    // letters. A bare ::1 needs brackets, because its colons could not be told from the one before
    // a port.
    for (const char* bad : {"127.0.0.1:1883", "http://x", "mqtt://", "mqtt://:1883", "mqtt://x:",
                            "mqtt://x:0", "mqtt://x:65536", "mqtt://x:12a", "mqtt://[::1",
                            "mqtt://[::1]x", "mqtt://a b", "mqtt://::1", "mqtt://x/y"})
        EXPECT_FALSE(ParseBrokerUrl(bad)) << bad;
}

TEST(MqttSettings, DescribesTheBroker) {
    // The default port is written out, and a host with colons gets its brackets back.
    EXPECT_EQ(DescribeBroker(*ParseBrokerUrl("mqtt://[::1]")), "mqtt://[::1]:1883");
    EXPECT_EQ(DescribeBroker(*ParseBrokerUrl("mqtts://h")), "mqtts://h:8883");
}

TEST(MqttSettings, PasswordFile) {
    fixture::TempFolder folder;
    const auto file = folder.Path() / "password";
    std::string problem;
    // The file does not exist yet.
    EXPECT_FALSE(ReadPasswordFile(file, problem));
    EXPECT_NE(problem.find("cannot be read"), std::string::npos);

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // read. Only the first line counts, without its carriage return but with its inner space.
    std::ofstream(file) << "s3cret pass\r\nsecond line\n";
    problem.clear();
    EXPECT_EQ(ReadPasswordFile(file, problem), "s3cret pass");

    // Reopening truncates the file, leaving an empty first line.
    std::ofstream(file) << "\n";
    EXPECT_FALSE(ReadPasswordFile(file, problem));
    EXPECT_NE(problem.find("no password"), std::string::npos);
    EXPECT_EQ(problem.find("s3cret"), std::string::npos);
}

}  // namespace
}  // namespace zent::mqtt
