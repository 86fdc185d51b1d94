// LIRC's own client programs, from Debian's lirc package, against the socket.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "ChildProgram.h"
#include "LircdFixture.h"

namespace zent::bridges::lircd {
namespace {

using namespace testing;

// irsend prints what a reply carries (the list, the error message) on standard output.
std::optional<int> Irsend(const BridgeUnderTest& t, std::vector<std::string> words, std::string* out = nullptr) {
    // Returns the exit status, or nullopt if irsend did not start or end in time; out is
    // overwritten on each call.
    std::vector<std::string> arguments = {ZENT_IRSEND, "--device=" + t.SocketPath().string()};
    arguments.insert(arguments.end(), words.begin(), words.end());
    ChildProgram irsend(arguments);
    const auto exit = irsend.Wait();
    if (out) *out = irsend.Out();
    return exit;
}

TEST(LircClients, IrsendSendOnceSendsAndExitsZero) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    EXPECT_EQ(Irsend(t, {"SEND_ONCE", "SONY", "Power"}), 0);
    // Several buttons are several commands on one connection.
    EXPECT_EQ(Irsend(t, {"SEND_ONCE", "Living%20Room", "Vol%20Up", "50%25"}), 0);
    EXPECT_EQ(Irsend(t, {"--count=2", "SEND_ONCE", "SONY", "VolUp"}), 0);
    const auto sends = t.service.Sends();
    // One send from the first run, two from the second with its two buttons, and one from the
    // third.
    ASSERT_EQ(sends.size(), 4u);
    EXPECT_EQ(sends[0].Command, "Power");
    EXPECT_EQ(sends[1].Command, "Vol Up");
    EXPECT_EQ(sends[2].Command, "50%");
    EXPECT_EQ(sends[2].Protocol, "Living Room");
    EXPECT_EQ(sends[3].Command, "VolUp");
    // --count=2 asks for two repeats after the first transmission, which makes three in all.
    EXPECT_EQ(sends[3].Count, 3);
}

TEST(LircClients, IrsendListsRemotesAndButtons) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    std::string out;
    EXPECT_EQ(Irsend(t, {"LIST", "", ""}, &out), 0);
    // The service holds "Living Room"; the space is escaped on the way out, since a space
    // separates words in the protocol.
    EXPECT_EQ(out, "SONY\nLiving%20Room\n\n");
    EXPECT_EQ(Irsend(t, {"LIST", "SONY", ""}, &out), 0);
    // Codes come as 16 hexadecimal digits: the stored 010010010000 is 490, padded with zeros.
    EXPECT_EQ(out, "0000000000000a90 Power\n0000000000000490 VolUp\n\n");
}

TEST(LircClients, IrsendReachesTheLoopbackTcpPort) {
    BridgeUnderTest t(/*allowSimulate=*/false, /*tcp=*/true);
    ASSERT_TRUE(t.bridge->Start());
    // The port is known only after Start, so the address is put together here.
    ChildProgram irsend({ZENT_IRSEND, "--address=127.0.0.1:" + std::to_string(t.bridge->TcpPort()),
                         "SEND_ONCE", "SONY", "VolUp"});
    EXPECT_EQ(irsend.Wait(), 0) << irsend.Err();
    // Checked before the element is used, so that a missing send ends the test instead of indexing
    // an empty list.
    ASSERT_EQ(t.service.Sends().size(), 1u);
    EXPECT_EQ(t.service.Sends()[0].Command, "VolUp");
}

TEST(LircClients, IrsendFailsWithOurMessageOnAnUnknownButton) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    std::string out;
    const auto exit = Irsend(t, {"SEND_ONCE", "SONY", "Mute"}, &out);
    ASSERT_TRUE(exit);
    EXPECT_NE(*exit, 0);
    EXPECT_EQ(out, "unknown button: \"Mute\" in remote \"SONY\"\n\n");
    // The name is refused before anything reaches the service's Send.
    EXPECT_TRUE(t.service.Sends().empty());
}

TEST(LircClients, IrsendStartsAndStopsAHeldKeyFromTwoRuns) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    EXPECT_EQ(Irsend(t, {"SEND_START", "SONY", "VolUp"}), 0);
    // The first irsend has already exited here, so its connection is closed and the hold must
    // still be there.
    EXPECT_EQ(t.service.Holds().size(), 1u) << "the key outlives irsend's connection";
    EXPECT_EQ(Irsend(t, {"SEND_STOP", "SONY", "VolUp"}), 0);
    EXPECT_TRUE(t.service.Holds().empty());
    // The hold is gone by now, so HoldStop finds no match and returns false, which irsend reports
    // as a failure.
    EXPECT_NE(Irsend(t, {"SEND_STOP", "SONY", "VolUp"}), 0);
}

TEST(LircClients, IrwPrintsAHeldKeyWithItsCounterRisingAndSurvivesSighup) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    ChildProgram irw({ZENT_IRW, t.SocketPath().string()});
    // Entries are published only once the bridge counts irw as a client, as an earlier one could
    // pass before irw is listening.
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 1; }));
    for (std::uint32_t repeat = 0; repeat < 3; ++repeat)
        t.bus.Publish(ReceivedEntry("SONY", "VolUp", "G010010010000", repeat));
    // Waits for the last of the three lines, so the exact comparison after it sees them all.
    ASSERT_TRUE(irw.WaitForOutput("02 VolUp SONY\n")) << irw.Out() << irw.Err();
    EXPECT_EQ(irw.Out(), "0000000000000490 00 VolUp SONY\n0000000000000490 01 VolUp SONY\n"
                         "0000000000000490 02 VolUp SONY\n");
    hosting::BusEntry changed;
    changed.Kind = hosting::BusKind::ConfigChanged;
    t.bus.Publish(changed);
    // Published straight after the change without waiting, so the order of notice and key is
    // tested too.
    t.bus.Publish(ReceivedEntry("Living Room", "Vol Up", "G0000000011111111", 0));
    // irw shows the notice as it comes, and goes on with the keys after it.
    ASSERT_TRUE(irw.WaitForOutput("Vol%20Up Living%20Room\n")) << irw.Out() << irw.Err();
    EXPECT_TRUE(irw.Running());
    // 14 is the length of the searched text with its line end, so the comparison covers exactly
    // what came after the third key line. The code ff is the stored 0000000011111111.
    EXPECT_EQ(irw.Out().substr(irw.Out().find("02 VolUp SONY\n") + 14),
              "BEGIN\nSIGHUP\nEND\n00000000000000ff 00 Vol%20Up Living%20Room\n");
}

TEST(LircClients, IrwSeesAKeyIrsendSimulates) {
    // Simulated keys have to be allowed explicitly when the bridge is set up.
    BridgeUnderTest t(/*allowSimulate=*/true);
    ASSERT_TRUE(t.bridge->Start());
    ChildProgram irw({ZENT_IRW, t.SocketPath().string()});
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 1; }));
    // The whole key line goes as one argument, in the same form in which irw prints it.
    EXPECT_EQ(Irsend(t, {"SIMULATE", "0000000000000a90 00 Power SONY"}), 0);
    EXPECT_TRUE(irw.WaitForOutput("0000000000000a90 00 Power SONY\n")) << irw.Out() << irw.Err();
}

TEST(LircClients, IrexecRunsTheCommandOfItsLircrcOnAPress) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    const auto marker = t.folder.Path() / "pressed";
    const auto lircrc = t.folder.Path() / "lircrc";
    {
        // The stream closes at the end of this block, so irexec reads a finished file.
        std::ofstream out(lircrc);
        // The lircrc uses the escaped names, Living%20Room and Vol%20Up, because those are what
        // clients receive from the socket.
        out << "begin\n  prog = irexec\n  remote = SONY\n  button = Power\n"
            << "  config = echo power >> " << marker.string() << "\nend\n"
            << "begin\n  prog = irexec\n  remote = Living%20Room\n  button = Vol%20Up\n"
            << "  config = echo volume >> " << marker.string() << "\nend\n";
    }
    ChildProgram irexec({ZENT_IREXEC, lircrc.string()}, {{"LIRC_SOCKET_PATH", t.SocketPath().string()}});
    // Waits for the connection, so that none of the three keys below is published too early.
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 1; })) << irexec.Err();
    t.bus.Publish(ReceivedEntry("SONY", "VolUp", "G010010010000", 0));  // not in its lircrc
    t.bus.Publish(ReceivedEntry("SONY", "Power", "G101010010000", 0));
    t.bus.Publish(ReceivedEntry("Living Room", "Vol Up", "G0000000011111111", 0));
    auto contents = [&] { return TextOf(marker); };
    // irexec starts each command without waiting for it, so the two may finish in either order.
    auto lines = [&] {
        // A multiset ignores the order of the lines but keeps duplicates, so a command run twice
        // would still fail the comparison.
        std::multiset<std::string> found;
        std::istringstream text(contents());
        for (std::string line; std::getline(text, line);) found.insert(line);
        return found;
    };
    // Exactly these two lines: the VolUp press, which has no entry in the lircrc, must add
    // nothing.
    const std::multiset<std::string> expected{"power", "volume"};
    EXPECT_TRUE(Eventually([&] { return lines() == expected; })) << contents() << irexec.Err();
}

}  // namespace
}  // namespace zent::bridges::lircd
