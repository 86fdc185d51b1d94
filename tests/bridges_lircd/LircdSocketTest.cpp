/*
 * Runs a started LircdBridge against real socket clients and checks the bytes they receive.
 * Requests travel from a RawClient through the bridge to the fake service and back as replies,
 * while entries published on the event bus go out to the connected clients as broadcasts. The
 * bridge works beside the test, and connect can return before it has taken a client in, so tests
 * that broadcast first wait until ClientCount has reached the expected number. Faults are read
 * from the host notes that the bridge puts on the bus.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "LircdFixture.h"

namespace zent::bridges::lircd {
namespace {

using namespace testing;

TEST(LircdSocket, RepliesByteForByteKeepingTheEchoAsSent) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    RawClient client(t.SocketPath());
    ASSERT_TRUE(client.Connected());
    // Two commands on one connection, the first with the trailing blanks irsend writes.
    ASSERT_TRUE(client.Write("LIST  \nSEND_ONCE SONY Power\n"));
    // The ending has to name the second command: a plain "END\n" could already match after the
    // first reply. ReadUntil returns everything received so far, so both frames and their order
    // are compared at once.
    EXPECT_EQ(client.ReadUntil("SEND_ONCE SONY Power\nSUCCESS\nEND\n"),
              "BEGIN\nLIST  \nSUCCESS\nDATA\n2\nSONY\nLiving%20Room\nEND\n"
              "BEGIN\nSEND_ONCE SONY Power\nSUCCESS\nEND\n");
    ASSERT_EQ(t.service.Sends().size(), 1u);
}

TEST(LircdSocket, ACommandSplitAcrossWritesIsOneCommand) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    RawClient client(t.SocketPath());
    ASSERT_TRUE(client.Write("SEND_ON"));
    // The pauses let the bridge read each piece by itself; without them the kernel could hand over
    // the joined text in one read, and nothing would be split.
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(client.Write("CE SONY Pow"));
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(client.Write("er 2\n"));
    EXPECT_EQ(client.ReadUntil("END\n"), "BEGIN\nSEND_ONCE SONY Power 2\nSUCCESS\nEND\n");
    ASSERT_EQ(t.service.Sends().size(), 1u);
    // The 2 arrives in the last piece: two repeats and the first frame make 3.
    EXPECT_EQ(t.service.Sends()[0].Count, 3);
}

TEST(LircdSocket, ABroadcastArrivesBetweenACommandAndItsReply) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    RawClient sender(t.SocketPath());
    RawClient listener(t.SocketPath());
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 2; }));
    t.service.HoldSends(true);  // the UI thread is busy with the send
    ASSERT_TRUE(sender.Write("SEND_ONCE SONY Power\n"));
    // The key may be published only once the send is under way; otherwise it could go out before
    // the command was even read, and the test would prove nothing about a waiting send.
    ASSERT_TRUE(t.service.WaitForSends(1));
    // The bits after the G, 0100 1001 0000, are hex 490, the code in the broadcast line.
    t.bus.Publish(ReceivedEntry("SONY", "VolUp", "G010010010000", 0));
    // The key reaches both clients while the send still waits, the idle one included.
    EXPECT_EQ(listener.ReadUntil("\n"), "0000000000000490 00 VolUp SONY\n");
    EXPECT_EQ(sender.ReadUntil("\n"), "0000000000000490 00 VolUp SONY\n");
    // Until this release the sender has received only the broadcast; its reply comes after the
    // send has ended.
    t.service.HoldSends(false);
    EXPECT_EQ(sender.ReadUntil("END\n"), "BEGIN\nSEND_ONCE SONY Power\nSUCCESS\nEND\n");
}

TEST(LircdSocket, BroadcastsKnownKeysWithTheirRepeatCounterAndLeavesOutEchoes) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    RawClient client(t.SocketPath());
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 1; }));
    // Repeats 0, 1 and 2 become the fields 00, 01 and 02, and the eight low bits set in the code
    // become ff.
    for (std::uint32_t repeat = 0; repeat < 3; ++repeat)
        t.bus.Publish(ReceivedEntry("Living Room", "Vol Up", "G0000000011111111", repeat));
    t.bus.Publish(ReceivedEntry("SONY", "Power", "G101010010000", 0, /*echo=*/true));
    // ReceivedEntry marks each entry as known, so the flag is taken back by hand.
    hosting::BusEntry unknown = ReceivedEntry("", "", "G1111", 0);
    unknown.Received->Known = false;
    t.bus.Publish(unknown);
    hosting::BusEntry note;
    note.Kind = hosting::BusKind::HostNote;
    note.Value = "something else";
    t.bus.Publish(note);
    // Published last, since its line is the one that ends the read below: by then the entries
    // before it have had their turn.
    t.bus.Publish(ReceivedEntry("SONY", "Power", "G101010010000", 0));
    EXPECT_EQ(client.ReadUntil("Power SONY\n"),
              "00000000000000ff 00 Vol%20Up Living%20Room\n"
              "00000000000000ff 01 Vol%20Up Living%20Room\n"
              "00000000000000ff 02 Vol%20Up Living%20Room\n"
              "0000000000000a90 00 Power SONY\n");
}

TEST(LircdSocket, AConfigurationChangeReachesEveryClientAsSighup) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    RawClient a(t.SocketPath()), b(t.SocketPath());
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 2; }));
    hosting::BusEntry changed;
    changed.Kind = hosting::BusKind::ConfigChanged;
    // The file name does not appear in the notice; clients learn only that something changed.
    changed.Value = "tovrel.cfg";
    t.bus.Publish(changed);
    EXPECT_EQ(a.ReadUntil("END\n"), "BEGIN\nSIGHUP\nEND\n");
    EXPECT_EQ(b.ReadUntil("END\n"), "BEGIN\nSIGHUP\nEND\n");
    // The connection goes on serving after it.
    ASSERT_TRUE(a.Write("VERSION\n"));
    EXPECT_EQ(a.ReadUntil("END\n"), "BEGIN\nVERSION\nSUCCESS\nDATA\n1\nzent-0.1\nEND\n");
}

TEST(LircdSocket, SimulateReachesEveryClientWhenAllowed) {
    BridgeUnderTest t(/*allowSimulate=*/true);
    ASSERT_TRUE(t.bridge->Start());
    RawClient sender(t.SocketPath()), listener(t.SocketPath());
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 2; }));
    ASSERT_TRUE(sender.Write("SIMULATE 0000000000000a90 00 Power SONY\n"));
    EXPECT_EQ(listener.ReadUntil("\n"), "0000000000000a90 00 Power SONY\n");
    // On the sender's own connection the broadcast comes before the reply, and the listener gets
    // the broadcast alone.
    EXPECT_EQ(sender.ReadUntil("END\n"), "0000000000000a90 00 Power SONY\n"
                                         "BEGIN\nSIMULATE 0000000000000a90 00 Power SONY\nSUCCESS\nEND\n");
}

TEST(LircdSocket, TheSocketGetsItsModeInAFolderMadeForIt) {
    BridgeUnderTest t;
    // The folder must be absent at first, so that a successful Start shows that the bridge made
    // it.
    ASSERT_FALSE(std::filesystem::exists(t.SocketPath().parent_path()));
    ASSERT_TRUE(t.bridge->Start());
    struct stat made {};
    ASSERT_EQ(::stat(t.SocketPath().c_str(), &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));
    // The mask drops the file type bits. 0660 lets owner and group read and write, which
    // connecting needs, and gives others nothing.
    EXPECT_EQ(made.st_mode & 0777, 0660u);
    t.bridge->Stop();
    EXPECT_FALSE(std::filesystem::exists(t.SocketPath())) << "the socket file goes with the host";
}

TEST(LircdSocket, AStaleSocketIsReplacedALiveOneIsNot) {
    BridgeUnderTest first;
    ASSERT_TRUE(first.bridge->Start());
    // A second host on the same path finds the first one answering.
    LircdSettings settings;
    settings.Endpoints.SocketPath = first.SocketPath();
    // The second bridge gets a bus of its own, so the note found there cannot have come from the
    // first.
    hosting::EventBus bus;
    FakeCommandService service;
    LircdBridge second(settings, bus, service);
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(AnyNoteHolds(bus, "another daemon answers on " + first.SocketPath().string()));
    // A new connection through the path shows that the failed start left the socket file of the
    // first bridge in place.
    RawClient stillFirst(first.SocketPath());
    ASSERT_TRUE(stillFirst.Write("VERSION\n"));
    EXPECT_NE(stillFirst.ReadUntil("END\n").find("SUCCESS"), std::string::npos);

    // A socket file that nobody answers on any more (a crashed run) is taken over.
    const auto path = first.folder.Path() / "stale";
    {
        // Binding creates the socket file and closing the descriptor does not remove it. What
        // stays is a path that refuses connections, as after a crash.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    settings.Endpoints.SocketPath = path;
    LircdBridge third(settings, bus, service);
    ASSERT_TRUE(third.Start());
    RawClient client(path);
    ASSERT_TRUE(client.Write("VERSION\n"));
    EXPECT_NE(client.ReadUntil("END\n").find("SUCCESS"), std::string::npos);
}

TEST(LircdSocket, AFileThatIsNoSocketIsLeftAlone) {
    BridgeUnderTest t;
    std::filesystem::create_directories(t.SocketPath().parent_path());
    { std::ofstream(t.SocketPath()) << "keep me"; }
    // Start gives up instead of clearing the path; the text read back below shows that the file
    // was not emptied either.
    EXPECT_FALSE(t.bridge->Start());
    EXPECT_TRUE(AnyNoteHolds(t.bus, "is not a socket"));
    std::ifstream in(t.SocketPath());
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "keep me");
}

TEST(LircdSocket, ALongLineEndsOnlyThatClient) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    RawClient flooder(t.SocketPath()), other(t.SocketPath());
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 2; }));
    const std::string megabyte(1 << 20, 'A');
    // The write needs its own thread: send blocks once the socket buffers are full, and meanwhile
    // the test has to watch for the close.
    std::thread writer([&] { flooder.Write(megabyte + "\n"); });
    EXPECT_TRUE(flooder.ClosedByServer());
    // The join returns even if the megabyte was not taken whole, because send fails once the
    // server has closed, and Write then gives up.
    writer.join();
    EXPECT_TRUE(AnyNoteHolds(t.bus, "sent a line longer than 4096 bytes"));
    ASSERT_TRUE(other.Write("VERSION\n"));
    EXPECT_EQ(other.ReadUntil("END\n"), "BEGIN\nVERSION\nSUCCESS\nDATA\n1\nzent-0.1\nEND\n");
    EXPECT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 1; }));
}

TEST(LircdSocket, AClientThatNeverReadsIsDroppedAndTheOthersGoOn) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    RawClient sleeper(t.SocketPath()), reader(t.SocketPath());
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 2; }));
    // Enough broadcast lines to overflow the socket buffers and the client's bounded output.
    const std::string line = "0000000000000a90 00 Power SONY\n";
    // A line has 31 bytes, so this many lines make about four times what the bridge keeps for one
    // client. The sleeper must overflow even after the socket buffers have taken their share.
    const std::size_t lines = 4 * kMaxClientOutputBytes / line.size();
    std::size_t seen = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        t.bus.Publish(ReceivedEntry("SONY", "Power", "G101010010000", 0));
        // At i = 255, 511 and so on the reader fetches what has come, about 256 * 31 = 7936 bytes
        // a round, which keeps its own output far from the bound.
        if (i % 256 == 255) {  // the reader keeps up
            const std::string got = reader.ReadUntil(std::string(line), 100ms);
            // One read can return many lines, so they are counted by length.
            seen += got.size() / line.size();
        }
    }
    EXPECT_TRUE(Eventually([&] { return AnyNoteHolds(t.bus, "does not read"); }));
    EXPECT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 1; }));
    ASSERT_TRUE(reader.Write("VERSION\n"));
    // Broadcasts that were still queued come first, so the text holds them as well as the VERSION
    // reply.
    const std::string rest = reader.ReadUntil("zent-0.1\nEND\n");
    EXPECT_NE(rest.find("BEGIN\nVERSION\nSUCCESS"), std::string::npos);
    EXPECT_GT(seen + rest.size() / line.size(), lines / 2) << "the reader was served throughout";
}

TEST(LircdSocket, ClientsBeyondTheLimitAreRefusedAndNoted) {
    BridgeUnderTest t;
    ASSERT_TRUE(t.bridge->Start());
    std::vector<std::unique_ptr<RawClient>> clients;
    // Far more clients than the limit. The refused ones may still connect at first, since the
    // kernel completes a connection before the bridge accepts it; they notice the refusal by the
    // close.
    for (int i = 0; i < 1000; ++i) clients.push_back(std::make_unique<RawClient>(t.SocketPath()));
    EXPECT_TRUE(Eventually([&] { return AnyNoteHolds(t.bus, "client(s) refused"); }));
    EXPECT_EQ(t.bridge->ClientCount(), kMaxClients);
    // The first ones are served; the refused ones are closed.
    ASSERT_TRUE(clients.front()->Write("VERSION\n"));
    EXPECT_NE(clients.front()->ReadUntil("END\n").find("SUCCESS"), std::string::npos);
    EXPECT_TRUE(clients.back()->ClosedByServer());
    // Once they go, a new client is served again.
    clients.clear();
    // Without this wait the late client could arrive while the old ones still fill the places, and
    // be refused as well.
    ASSERT_TRUE(Eventually([&] { return t.bridge->ClientCount() == 0; }));
    RawClient late(t.SocketPath());
    ASSERT_TRUE(late.Write("VERSION\n"));
    EXPECT_NE(late.ReadUntil("END\n").find("SUCCESS"), std::string::npos);
}

TEST(LircdSocket, TheTcpPortServesLoopbackAndRefusesOtherAddresses) {
    fixture::TempFolder folder;
    hosting::EventBus bus;
    FakeCommandService service;
    LircdSettings settings;
    // Port 0 lets the system choose a free port, so parallel runs do not collide; TcpPort tells
    // which one it became.
    settings.Endpoints.Listen = hosting::ListenAddress{"127.0.0.1", 0};
    LircdBridge bridge(settings, bus, service);
    ASSERT_TRUE(bridge.Start());
    ASSERT_GT(bridge.TcpPort(), 0);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(bridge.TcpPort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string command = "LIST\n";
    ASSERT_EQ(::send(fd, command.data(), command.size(), 0), static_cast<ssize_t>(command.size()));
    std::string reply;
    char chunk[512];
    // TCP may deliver the reply in pieces, so reading goes on until the frame's end or until the
    // connection closes or fails.
    while (reply.find("END\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        reply.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    EXPECT_EQ(reply, "BEGIN\nLIST\nSUCCESS\nDATA\n2\nSONY\nLiving%20Room\nEND\n");

    // This address means every interface of the machine, so Start has to refuse it; the note names
    // the address as the reason, not a busy port.
    settings.Endpoints.Listen = hosting::ListenAddress{"0.0.0.0", 0};
    LircdBridge open(settings, bus, service);
    EXPECT_FALSE(open.Start());
    EXPECT_TRUE(AnyNoteHolds(bus, "is not a loopback address"));
}

}  // namespace
}  // namespace zent::bridges::lircd
