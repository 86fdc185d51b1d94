// The README's two rooms on one broker, run as it is written: a new press of SONY Power in
// room A sends NEC VolUp in room B; a held key's repeats send nothing more.
#include <gtest/gtest.h>

#include <thread>

#include "BridgeFixture.h"
#include "ChildProcess.h"

namespace zent::mqtt::testing {
namespace {

using namespace std::chrono_literals;

// Until the broker has logged the script's subscription.
bool WaitForSubscriber(const MqttBroker& broker, const std::string& topic) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (broker.LogText().find(" " + topic) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(RoomToRoom, AKeyInRoomASendsInRoomB) {
    if (!HaveMosquitto()) GTEST_SKIP() << "mosquitto and its clients are not installed";
    MqttBroker broker;
    ASSERT_TRUE(broker.Start());
    BridgeRig roomA(SettingsFor(broker.Port(), "room-a"));
    BridgeRig roomB(SettingsFor(broker.Port(), "room-b"));
    roomA.Bridge->Start();
    roomB.Bridge->Start();
    ASSERT_TRUE(roomA.Log.WaitFor("connected to"));
    ASSERT_TRUE(roomB.Log.WaitFor("connected to"));

    ChildProcess script({"bash", ZENT_SOURCE_DIR "/scripts/mqtt-room-to-room.sh"},
                        {{"PORT", std::to_string(broker.Port())}});
    ASSERT_TRUE(WaitForSubscriber(broker, "zent/room-a/event/SONY")) << broker.LogText();

    roomA.Bus.Publish(ReceivedEntry("SONY", "Power", 0));
    roomA.Bus.Publish(ReceivedEntry("SONY", "Power", 1));  // the key held: no second send
    roomA.Bus.Publish(ReceivedEntry("NEC", "Power", 0));   // another protocol's Power
    ASSERT_TRUE(roomB.Commands.WaitForSends(1));
    std::this_thread::sleep_for(500ms);
    const auto sends = roomB.Commands.Sends();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].Protocol, "NEC");
    EXPECT_EQ(sends[0].Command, "VolUp");
    EXPECT_TRUE(roomA.Commands.Sends().empty());
}

}  // namespace
}  // namespace zent::mqtt::testing
