/*
 * Feeds command lines to LircdCommands and compares the text that comes back, without any socket.
 * Each line goes through ParseLircdLine into Run, whose answer holds a Reply for the asking client
 * and, for an accepted SIMULATE, a Broadcast for all clients. A FakeCommandService stands behind
 * the commands: it records sends and held keys, and it can be told to fail, so a test can check
 * both the reply and what reached the service. The second constructor argument decides whether
 * SIMULATE is allowed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeCommandService.h"
#include "zent/bridges/lircd/LircdCommands.h"

namespace zent::bridges::lircd {
namespace {

using testing::FakeCommandService;

// Gives only the Reply; the tests that also look at the Broadcast call Run themselves.
std::string ReplyTo(LircdCommands& commands, const std::string& line) {
    return commands.Run(ParseLircdLine(line)).Reply;
}

struct ReplyCase {
    std::string Line;
    std::string Reply;
};

// One commands object answers the whole table in turn. This works because the cases only list or
// are refused, so none leaves a send or a held key behind for the next.
TEST(LircdCommands, AnswersEachCommandWithItsFrame) {
    FakeCommandService service;
    LircdCommands commands(service, false);
    // The number after DATA counts the lines that follow it: LIST gives 2, for SONY and
    // Living%20Room. The second line of a frame repeats the request with its case and trailing
    // blanks, while names in the data come from the store, so "LIST sony power" is echoed in lower
    // case but answered with "Power".
    const std::vector<ReplyCase> cases = {
        {"LIST", "BEGIN\nLIST\nSUCCESS\nDATA\n2\nSONY\nLiving%20Room\nEND\n"},
        {"LIST  ", "BEGIN\nLIST  \nSUCCESS\nDATA\n2\nSONY\nLiving%20Room\nEND\n"},
        {"list SONY ",
         "BEGIN\nlist SONY \nSUCCESS\nDATA\n2\n0000000000000a90 Power\n0000000000000490 VolUp\nEND\n"},
        {"LIST Living%20Room",
         "BEGIN\nLIST Living%20Room\nSUCCESS\nDATA\n2\n00000000000000ff Vol%20Up\n"
         "0000000000000001 50%25\nEND\n"},
        {"LIST SONY Power", "BEGIN\nLIST SONY Power\nSUCCESS\nDATA\n1\n0000000000000a90 Power\nEND\n"},
        {"LIST sony power", "BEGIN\nLIST sony power\nSUCCESS\nDATA\n1\n0000000000000a90 Power\nEND\n"},
        {"LIST TV", "BEGIN\nLIST TV\nERROR\nDATA\n1\nunknown remote: \"TV\"\nEND\n"},
        {"LIST SONY Mute",
         "BEGIN\nLIST SONY Mute\nERROR\nDATA\n1\nunknown button: \"Mute\" in remote \"SONY\"\nEND\n"},
        {"VERSION", "BEGIN\nVERSION\nSUCCESS\nDATA\n1\nzent-0.1\nEND\n"},
        {"NOPE", "BEGIN\nNOPE\nERROR\nDATA\n1\nunknown command: \"NOPE\"\nEND\n"},
        {"SEND_ONCE SONY Mute",
         "BEGIN\nSEND_ONCE SONY Mute\nERROR\nDATA\n1\nunknown button: \"Mute\" in remote \"SONY\"\nEND\n"},
        {"SEND_ONCE TV Power", "BEGIN\nSEND_ONCE TV Power\nERROR\nDATA\n1\nunknown remote: \"TV\"\nEND\n"},
        {"SEND_ONCE SONY", "BEGIN\nSEND_ONCE SONY\nERROR\nDATA\n1\nSEND_ONCE takes a remote, a button "
                           "and an optional repeat count\nEND\n"},
        {"SEND_ONCE SONY Power x",
         "BEGIN\nSEND_ONCE SONY Power x\nERROR\nDATA\n1\nbad repeat count: \"x\"\nEND\n"},
        {"SEND_ONCE SONY Power -1",
         "BEGIN\nSEND_ONCE SONY Power -1\nERROR\nDATA\n1\nbad repeat count: \"-1\"\nEND\n"},
        {"SEND_ONCE SONY Power 100",
         "BEGIN\nSEND_ONCE SONY Power 100\nERROR\nDATA\n1\ntoo many repeats: 100 (at most 99)\nEND\n"},
        {"SEND_STOP SONY Power",
         "BEGIN\nSEND_STOP SONY Power\nERROR\nDATA\n1\nnot repeating: \"SONY Power\"\nEND\n"},
        {"SIMULATE 0000000000000a90 00 Power SONY",
         "BEGIN\nSIMULATE 0000000000000a90 00 Power SONY\nERROR\nDATA\n1\nSIMULATE is not enabled "
         "(zent-host --lircd-simulate allows it)\nEND\n"},
    };
    for (const ReplyCase& c : cases) EXPECT_EQ(ReplyTo(commands, c.Line), c.Reply) << c.Line;
    EXPECT_TRUE(service.Sends().empty()) << "no refused command reaches the transmitter";
    // Only the beginning of this message is fixed, so the reply is searched for it instead of
    // being compared whole.
    EXPECT_NE(ReplyTo(commands, "SET_TRANSMITTERS 1").find("ERROR\nDATA\n1\nSET_TRANSMITTERS is not supported"),
              std::string::npos);
}

TEST(LircdCommands, SendOnceSendsTheStoredCommandWithItsRepeats) {
    FakeCommandService service;
    LircdCommands commands(service, false);
    // A success with nothing to tell has no DATA block, not one with a count of 0.
    EXPECT_EQ(ReplyTo(commands, "SEND_ONCE SONY Power"), "BEGIN\nSEND_ONCE SONY Power\nSUCCESS\nEND\n");
    EXPECT_EQ(ReplyTo(commands, "send_once Living%20Room Vol%20Up 2"),
              "BEGIN\nsend_once Living%20Room Vol%20Up 2\nSUCCESS\nEND\n");
    EXPECT_EQ(ReplyTo(commands, "SEND_ONCE SONY Power 99"), "BEGIN\nSEND_ONCE SONY Power 99\nSUCCESS\nEND\n");
    const auto sends = service.Sends();
    ASSERT_EQ(sends.size(), 3u);
    EXPECT_EQ(sends[0].Protocol, "SONY");
    EXPECT_EQ(sends[0].Command, "Power");
    // Count is the number of frames, one more than the repeats asked for: no number gives 1, "2"
    // gives 3, and "99", the largest accepted, gives 100.
    EXPECT_EQ(sends[0].Count, 1);
    EXPECT_EQ(sends[0].Origin, "lircd");
    // The name form maps back to the stored names; the repeats come after the first frame.
    EXPECT_EQ(sends[1].Protocol, "Living Room");
    EXPECT_EQ(sends[1].Command, "Vol Up");
    EXPECT_EQ(sends[1].Count, 3);
    EXPECT_EQ(sends[2].Count, 100);
}

TEST(LircdCommands, AFailedSendCarriesTheStatusLine) {
    FakeCommandService service;
    // A call that was made but failed has its status line put after "send failed: ". A call that
    // was refused, as below, passes its line on unchanged.
    service.SetResult(testing::MadeCall(3, "COM port could not be opened"));
    LircdCommands commands(service, false);
    EXPECT_EQ(ReplyTo(commands, "SEND_ONCE SONY Power"),
              "BEGIN\nSEND_ONCE SONY Power\nERROR\nDATA\n1\nsend failed: COM port could not be opened\nEND\n");
    service.SetResult(testing::RefusedCall("the UI thread did not answer in time"));
    EXPECT_EQ(ReplyTo(commands, "SEND_START SONY Power"),
              "BEGIN\nSEND_START SONY Power\nERROR\nDATA\n1\nthe UI thread did not answer in time\nEND\n");
    // Even LIST, which transmits nothing, is answered with an error once the service is not
    // running.
    service.SetRunning(false);
    EXPECT_EQ(ReplyTo(commands, "LIST"), "BEGIN\nLIST\nERROR\nDATA\n1\nthe output plug-in is not running\nEND\n");
}

TEST(LircdCommands, HeldKeyStartsAndStops) {
    FakeCommandService service;
    LircdCommands commands(service, false);
    EXPECT_EQ(ReplyTo(commands, "SEND_START SONY VolUp"), "BEGIN\nSEND_START SONY VolUp\nSUCCESS\nEND\n");
    // Holds lists the keys held at this moment, so the stop below must empty it. Stopping a key
    // that is not held is an error, as the table in the first test shows.
    ASSERT_EQ(service.Holds().size(), 1u);
    EXPECT_EQ(service.Holds()[0].Command, "VolUp");
    EXPECT_EQ(service.Holds()[0].Origin, "lircd");
    EXPECT_EQ(ReplyTo(commands, "SEND_STOP SONY VolUp"), "BEGIN\nSEND_STOP SONY VolUp\nSUCCESS\nEND\n");
    EXPECT_TRUE(service.Holds().empty());
}

TEST(LircdCommands, SimulateWhenAllowedBroadcastsAKnownKey) {
    FakeCommandService service;
    LircdCommands commands(service, true);
    // The names are typed in lower case here to tell the two outputs apart: the reply echoes them
    // as typed, the broadcast carries the stored "Power SONY".
    const CommandAnswer answer = commands.Run(ParseLircdLine("SIMULATE 0000000000000a90 03 power sony"));
    EXPECT_EQ(answer.Reply, "BEGIN\nSIMULATE 0000000000000a90 03 power sony\nSUCCESS\nEND\n");
    // The Broadcast is optional, so the test must stop here when it is absent, before the next
    // line reads it.
    ASSERT_TRUE(answer.Broadcast);
    EXPECT_EQ(*answer.Broadcast, "0000000000000a90 03 Power SONY\n");
    // One fault each: a code shorter than 16 digits, a repeat counter of one digit, no remote, and
    // a code of the right length with characters that are not hex.
    for (const std::string bad : {"SIMULATE a90 00 Power SONY", "SIMULATE 0000000000000a90 0 Power SONY",
                                  "SIMULATE 0000000000000a90 00 Power", "SIMULATE 000000000000zz90 00 Power SONY"}) {
        const CommandAnswer refused = commands.Run(ParseLircdLine(bad));
        EXPECT_NE(refused.Reply.find("\nERROR\n"), std::string::npos) << bad;
        EXPECT_FALSE(refused.Broadcast) << bad;
    }
    // This line is well formed, but SONY has no Mute, and a key that is not stored is not
    // broadcast.
    EXPECT_FALSE(commands.Run(ParseLircdLine("SIMULATE 0000000000000a90 00 Mute SONY")).Broadcast);
}

}  // namespace
}  // namespace zent::bridges::lircd
