// zent-host itself with its lircd socket, on the simulated interface, judged by LIRC's own
// clients: irsend's sends come out of the transmitter, keys pressed on the virtual remote
// reach irw and irexec, and a flood of bad clients leaves the web routes and the good clients
// served.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ChildProgram.h"
#include "EchoCount.h"
#include "KeyPress.h"
#include "LircdFixture.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::bridges::lircd {
namespace {

using namespace testing;
namespace fs = std::filesystem;
using fixture::KeyPress;
using nlohmann::json;

// zent-host, installed into a fresh folder and run without windows with its lircd socket.
class HostWithLircd : public ::testing::Test {
protected:
    // Runs the program twice: once with --init to fill the folder, to its end, and then as the
    // server on that folder. The tests begin once the web address is printed and the socket's path
    // exists.
    void SetUp() override {
        {
            ChildProgram init({ZENT_HOST_PROGRAM, "--init", Dir().string()});
            ASSERT_EQ(init.Wait(std::chrono::seconds(30)), 0) << init.Out() << init.Err();
        }
        // Port 0 lets the system pick a free one, so the real port has to be read from the output.
        m_host = std::make_unique<ChildProgram>(std::vector<std::string>{
            ZENT_HOST_PROGRAM, "--plugins", Dir().string(), "--headless", "--listen", "127.0.0.1:0",
            "--lircd", Socket().string()});
        ASSERT_TRUE(m_host->WaitForOutput("serving on http://127.0.0.1:", std::chrono::seconds(20)))
            << m_host->Out() << m_host->Err();
        ASSERT_TRUE(Eventually([&] {
            m_host->WaitForOutput("\n", std::chrono::milliseconds(10));
            return fs::exists(Socket());
        })) << m_host->Out();
        const std::string& out = m_host->Out();
        m_port = std::stoi(out.substr(out.find("serving on http://127.0.0.1:") + 28));
    }

    fs::path Dir() const { return m_folder.Path() / "zent"; }
    fs::path Socket() const { return m_folder.Path() / "run" / "lircd"; }
    httplib::Client Web() const {
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(10);
        return client;
    }
    // Gives 0 as well when the route does not answer with 200, so tests compare it with an earlier
    // count.
    std::size_t SentCount() {
        auto answer = Web().Get("/sim/sent");
        return answer && answer->status == 200 ? json::parse(answer->body)["count"].get<std::size_t>() : 0;
    }
    void Press(const std::string& reference, int repeat = 1) {
        const std::string path = "/sim/remote?repeat=" + std::to_string(repeat) + "&interval=45000";
        auto answer = Web().Post(path.c_str(), KeyPress(Dir(), reference), "text/plain");
        // ASSERT inside a helper records the failure and leaves only the helper; the calling test
        // goes on.
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
    }
    // Runs irsend to its end and returns its exit status, or nullopt if it did not start or finish
    // within Wait's default ten seconds. Text in out is replaced, not added to.
    std::optional<int> Irsend(const std::vector<std::string>& words, std::string* out = nullptr) {
        std::vector<std::string> arguments = {ZENT_IRSEND, "--device=" + Socket().string()};
        arguments.insert(arguments.end(), words.begin(), words.end());
        ChildProgram irsend(arguments);
        const auto exit = irsend.Wait();
        if (out) *out = irsend.Out();
        return exit;
    }

    fixture::TempFolder m_folder;
    // Declared after m_folder and so destroyed before it: the host is ended while its folder still
    // exists.
    std::unique_ptr<ChildProgram> m_host;
    int m_port = 0;
};

TEST_F(HostWithLircd, IrsendSendOnceComesOutOfTheTransmitter) {
    // The test looks at growth from this count, so transmissions made earlier do not matter.
    const std::size_t before = SentCount();
    EXPECT_EQ(Irsend({"SEND_ONCE", "SONY", "Power"}), 0);
    // Read right after irsend exits, so the transmission must have been counted by the time irsend
    // has its reply.
    ASSERT_EQ(SentCount(), before + 1);
    auto answer = Web().Get(("/sim/sent?after=" + std::to_string(before)).c_str());
    ASSERT_TRUE(answer);
    // at(0) throws on an empty list, which fails the test instead of reading past the end.
    const json sent = json::parse(answer->body)["transmissions"].at(0);
    EXPECT_EQ(sim::PulseSpaceText(sent["durations"].get<std::vector<std::int32_t>>()),
              KeyPress(Dir(), "SONY&Power"))
        << "the transmitter sent SONY Power as the engine encodes it";
}

TEST_F(HostWithLircd, IrsendListsWhatTheConfigurationHolds) {
    std::string out;
    EXPECT_EQ(Irsend({"LIST", "", ""}, &out), 0);
    // The order of the remotes is part of the check, and so is the empty line that ends the
    // output.
    EXPECT_EQ(out, "NEC\nSONY\nRC5\n\n");
    EXPECT_EQ(Irsend({"LIST", "SONY", ""}, &out), 0);
    // The SONY section of data/tovrel.cfg: 12 bits each.
    EXPECT_EQ(out, "0000000000000a90 Power\n0000000000000490 VolUp\n0000000000000c90 VolDown\n"
                   "0000000000000290 Mute\n\n");
}

TEST_F(HostWithLircd, IrsendFailsWithOurMessageAndNothingIsSent) {
    const std::size_t before = SentCount();
    std::string out;
    const auto exit = Irsend({"SEND_ONCE", "SONY", "Eject"}, &out);
    // First makes sure there is a status at all, because a timeout gives nullopt and must not pass
    // as a failed send.
    ASSERT_TRUE(exit);
    EXPECT_NE(*exit, 0);
    EXPECT_EQ(out, "unknown button: \"Eject\" in remote \"SONY\"\n\n");
    EXPECT_EQ(SentCount(), before);
}

TEST_F(HostWithLircd, IrwPrintsAHeldKeyWithItsCounterRisingButNotOurOwnSends) {
    ChildProgram irw({ZENT_IRW, Socket().string()});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // irw connects
    // Our own send, heard back by the receiver, is left out.
    EXPECT_EQ(Irsend({"SEND_ONCE", "SONY", "Mute"}), 0);
    // Leaves time for the Mute to be heard back before the key press, so that a wrongly reported
    // one would be in irw's output for the last check.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Eight frames back to back: the monitor decodes about one a capture.
    Press("RC5&VolUp", 8);
    // Counters start at 00, so a line with 02 is the third of the held key.
    ASSERT_TRUE(irw.WaitForOutput(" 02 VolUp RC5\n", std::chrono::seconds(10))) << irw.Out();
    // RC5 VolUp is stored as G11000000010000. A capture that starts inside a frame may decode
    // another code; the held key's own lines count up from 00 without a gap.
    std::istringstream lines(irw.Out());
    // Each line is 16 hexadecimal digits, a space, a two-digit counter and a space, 20 characters
    // in all, before the names. The first 19 are therefore the code and its counter.
    std::vector<std::string> held;
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 20 && line.substr(20) == "VolUp RC5") held.push_back(line.substr(0, 19));
    ASSERT_GE(held.size(), 3u) << irw.Out();
    for (std::size_t i = 0; i < held.size(); ++i) {
        char counter[16];
        // Counters are hexadecimal: the eleventh line would have 0a. The code 3010 is the stored
        // 11000000010000 in hexadecimal.
        std::snprintf(counter, sizeof counter, "%02x", static_cast<unsigned>(i));
        EXPECT_EQ(held[i], "0000000000003010 " + std::string(counter)) << irw.Out();
    }
    EXPECT_EQ(irw.Out().find("Mute SONY"), std::string::npos) << irw.Out();
}

// Our own transmissions, whoever asked for them, never reach a client as keys: irsend's send
// and a fired output event of the same command are heard back and counted as echoes, and only
// a key pressed after them comes out at irw.
TEST_F(HostWithLircd, NoTransmissionOfTheHostReachesIrw) {
    auto added = Web().Post("/host/events", "plugin=output&id=Amp&name=Amp&protocol=NEC&command=Power",
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200) << added->body;
    ChildProgram irw({ZENT_IRW, Socket().string()});
    // irw is listening once a key reaches it.
    ASSERT_TRUE(Eventually([&] {
        Press("RC5&Standby");
        return irw.WaitForOutput(" Standby RC5\n", std::chrono::seconds(2));
    }, std::chrono::seconds(10))) << irw.Out();
    struct Path {
        const char* Name;
        std::function<void()> Send;
    };
    const Path paths[] = {
        {"irsend SEND_ONCE", [&] { EXPECT_EQ(Irsend({"SEND_ONCE", "NEC", "Power"}), 0); }},
        {"a fired output event", [&] {
             auto fired = Web().Post("/host/fire", "id=Amp", "application/x-www-form-urlencoded");
             ASSERT_TRUE(fired);
             EXPECT_EQ(fired->status, 200) << fired->body;
         }},
    };
    auto web = Web();
    for (const Path& path : paths)
        EXPECT_TRUE(fixture::SendUntilEchoed(web, path.Send)) << path.Name << ": never heard back";
    // A key pressed after them: what irw prints up to its line is all it was sent.
    Press("SONY&Power");
    ASSERT_TRUE(irw.WaitForOutput(" Power SONY\n", std::chrono::seconds(10))) << irw.Out();
    EXPECT_EQ(irw.Out().find(" NEC\n"), std::string::npos) << irw.Out();
}

TEST_F(HostWithLircd, IrexecRunsTheCommandOfItsLircrc) {
    const fs::path marker = m_folder.Path() / "pressed";
    const fs::path lircrc = m_folder.Path() / "lircrc";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // irexec starts. The command appends to the marker, so a second run would show as a second
    // line.
    std::ofstream(lircrc) << "begin\n  prog = irexec\n  remote = RC5\n  button = Standby\n"
                          << "  config = echo standby >> " << marker.string() << "\nend\n";
    // irexec gets only its lircrc as argument and learns the socket from LIRC_SOCKET_PATH.
    ChildProgram irexec({ZENT_IREXEC, lircrc.string()}, {{"LIRC_SOCKET_PATH", Socket().string()}});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Press("RC5&Standby");
    // irexec runs the command in its own time, so the marker is polled.
    EXPECT_TRUE(Eventually([&] { return TextOf(marker) == "standby\n"; }, std::chrono::seconds(10)))
        << TextOf(marker) << irexec.Err();
}

TEST_F(HostWithLircd, AConfigurationChangeReachesIrwAsSighupAndIrwGoesOn) {
    ChildProgram irw({ZENT_IRW, Socket().string()});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Adding an event through the web route changes the configuration, and clients hear of that as
    // a SIGHUP block.
    auto added = Web().Post("/host/events", "plugin=output&id=Amp&name=Amp&protocol=NEC&command=VolUp",
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200) << added->body;
    ASSERT_TRUE(irw.WaitForOutput("BEGIN\nSIGHUP\nEND\n")) << irw.Out();
    // Pressed only after the notice has arrived, so the line that follows shows irw still
    // listening.
    Press("NEC&Mute");
    EXPECT_TRUE(irw.WaitForOutput(" 00 Mute NEC\n", std::chrono::seconds(10))) << irw.Out();
    EXPECT_TRUE(irw.Running());
}

TEST_F(HostWithLircd, ASighupToTheHostReachesEveryClientAsSighupAndTheyAreServedOn) {
    const std::string remotes = "BEGIN\nLIST\nSUCCESS\nDATA\n3\nNEC\nSONY\nRC5\nEND\n";
    // Each read returns as soon as its answer is whole; the bound is only for a host that fails.
    const auto bound = std::chrono::seconds(20);
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 2; ++i) {
        clients.push_back(std::make_unique<RawClient>(Socket()));
        ASSERT_TRUE(clients.back()->Connected());
        // An answer says the host has taken the client: the notice cannot pass it by.
        ASSERT_TRUE(clients.back()->Write("LIST\n"));
        ASSERT_EQ(clients.back()->ReadUntil("END\n", bound), remotes);
    }
    ASSERT_EQ(::kill(m_host->Pid(), SIGHUP), 0);
    const std::string notice = "BEGIN\nSIGHUP\nEND\n";
    for (auto& client : clients) {
        EXPECT_EQ(client->ReadUntil("END\n", bound), notice);
        ASSERT_TRUE(client->Write("LIST\n"));
        // A client is served on; a second notice before the answer (the file watch seeing the
        // reload's re-read on a loaded machine) is no fault of the serving.
        std::string answer = client->ReadUntil("END\n", bound);
        for (int extra = 0; extra < 3 && answer == notice; ++extra) answer = client->ReadUntil("END\n", bound);
        EXPECT_EQ(answer, remotes);
    }
    EXPECT_TRUE(m_host->Running()) << m_host->Out() << m_host->Err();
    auto page = Web().Get("/host/status");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

TEST_F(HostWithLircd, BadClientsLeaveTheWebRoutesAndTheGoodClientsServed) {
    // irw connects before the crowd, so it already has its place when later clients are refused.
    ChildProgram irw({ZENT_IRW, Socket().string()});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RawClient sleeper(Socket());  // never reads
    RawClient flooder(Socket());
    // One line of 1,048,576 bytes, far over the 4096 the log names. It is written from its own
    // thread because the write may block while this one waits for the server to close the
    // connection.
    std::thread flood([&] { flooder.Write(std::string(1 << 20, 'x') + "\n"); });
    EXPECT_TRUE(flooder.ClosedByServer());
    flood.join();
    std::vector<std::unique_ptr<RawClient>> crowd;
    // Enough open connections to pass the server's limit, as the refusals looked for in the log
    // below confirm. They stay open during the page request and the key press.
    for (int i = 0; i < 1000; ++i) crowd.push_back(std::make_unique<RawClient>(Socket()));
    auto page = Web().Get("/output");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    Press("SONY&Power");
    EXPECT_TRUE(irw.WaitForOutput(" 00 Power SONY\n", std::chrono::seconds(10))) << irw.Out();
    auto log = Web().Get("/log");
    ASSERT_TRUE(log);
    EXPECT_NE(log->body.find("sent a line longer than 4096 bytes"), std::string::npos);
    EXPECT_NE(log->body.find("client(s) refused"), std::string::npos);
    // Destroys the crowd's clients first, as the last irsend needs a place of its own.
    crowd.clear();
    std::string out;
    EXPECT_EQ(Irsend({"LIST", "", ""}, &out), 0) << "served again once the crowd left";
}

}  // namespace
}  // namespace zent::bridges::lircd
