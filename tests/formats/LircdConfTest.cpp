// lircd.conf text read into remotes and written back.
#include <gtest/gtest.h>

#include "ImportBench.h"
#include "zent/formats/LircdRemote.h"
#include "zent/formats/LircdSignal.h"

namespace zent::formats::testing {
namespace {

// Checks how lircd.conf text becomes LircdRemote values, by comparing the parse of fixtures and
// inline text with expected fields, messages and notes. ParseLircdConf gives either its remotes
// or, with Ok false, an Error and an empty list. The later tests pass parsed remotes on: to
// FormatLircdConf and back through the parser, and to SentBits, SentMaskBits and LircdFrame, which
// turn a code into bits in sending order or into durations. The tests share no state, since each
// parses its own text.
TEST(LircdConfTest, ReadsEveryKeyOfARemote) {
    const LircdParse parsed = ParseLircdConf(Fixture("nec32.conf"));
    ASSERT_TRUE(parsed.Ok) << parsed.Error;
    ASSERT_EQ(parsed.Remotes.size(), 1u);
    const LircdRemote& r = parsed.Remotes.front();
    EXPECT_EQ(r.Name, "LivingTV");
    EXPECT_EQ(r.Line, 2);
    EXPECT_EQ(r.Flags, (std::vector<std::string>{"SPACE_ENC", "CONST_LENGTH"}));
    EXPECT_EQ(r.Bits, 16);
    EXPECT_EQ(r.Header, (LircdPair{9000, 4500}));
    EXPECT_EQ(r.One, (LircdPair{560, 1690}));
    EXPECT_EQ(r.Repeat, (LircdPair{9000, 2250}));
    EXPECT_EQ(r.Ptrail, 560);
    EXPECT_EQ(r.PreDataBits, 16);
    EXPECT_EQ(r.PreData, 0x20DFu);
    EXPECT_EQ(r.Gap, 108000);
    ASSERT_EQ(r.Codes.size(), 5u);
    // Codes keep the order of the file. The empty third member is Then, which takes further codes
    // on a button's line, and this button has one code.
    EXPECT_EQ(r.Codes[1], (LircdButton{"KEY_VOLUMEUP", 0x40BF, {}}));
    EXPECT_TRUE(r.UnsupportedKeys.empty());
}

TEST(LircdConfTest, CommentsCaseAndRawCodes) {
    // Here keywords and flags come in mixed case, comments follow values on the same line, and one
    // button's durations run over two lines.
    const std::string text =
        "# a remote\nBEGIN REMOTE   # comment after a keyword\n  NAME raw1\n  Flags raw_codes | const_length\n"
        "  begin raw_codes\n    name A\n 100 200\n 300\n    name B\n 5 # half a line\n  end raw_codes\n"
        "end remote\n";
    const LircdParse parsed = ParseLircdConf(text);
    ASSERT_TRUE(parsed.Ok) << parsed.Error;
    const LircdRemote& r = parsed.Remotes.front();
    EXPECT_EQ(r.Flags, (std::vector<std::string>{"RAW_CODES", "CONST_LENGTH"}));
    // Durations are collected until the next name or the end of the block, so "100 200" and "300"
    // become one list for A. An odd number of durations is accepted.
    EXPECT_EQ(r.RawCodes, (std::vector<LircdRawButton>{{"A", {100, 200, 300}}, {"B", {5}}}));
}

TEST(LircdConfTest, KeysThatShapeTheSignalOtherwiseAreNoted) {
    // The second remote is appended to the fixture's text, so index 1 below is remote x only while
    // rc6.conf holds a single remote.
    const LircdParse parsed = ParseLircdConf(Fixture("rc6.conf") +
                                             "begin remote\nname x\nfoot 100 100\nbegin codes\nA 1 2\nend codes\nend remote\n");
    ASSERT_TRUE(parsed.Ok) << parsed.Error;
    EXPECT_TRUE(parsed.Remotes[0].UnsupportedKeys.empty());
    EXPECT_EQ(parsed.Remotes[0].Rc6Mask, 0x100000000u);  // read: RC6 remotes are imported
    // An unsupported key does not fail the parse. Its line is kept with its values, so a later
    // step can refuse the remote and name the key.
    EXPECT_EQ(parsed.Remotes[1].UnsupportedKeys, std::vector<std::string>{"foot 100 100"});
    EXPECT_EQ(parsed.Remotes[1].Codes.front().Then, std::vector<std::uint64_t>{2});
}

TEST(LircdConfTest, FilesThatAreRefusedWhole) {
    const std::pair<std::string, std::string> cases[] = {
        {Fixture("truncated.conf"), "line 16: the file ends inside remote \"LivingTV\" (begun on line 2)"},
        {Fixture("binary.conf"), "not a text file"},
        {"begin remote\nbits 16\nend remote\n", "line 3: the remote begun on line 1 has no name"},
        {"begin remote\nname x\nbits sixteen\nend remote\n", "line 3: \"bits\" has no usable value"},
        {"begin remote\nname x\none 560\nend remote\n", "line 3: \"one\" has no usable value"},
        {"begin remote\nname x\nbegin codes\nKEY 0xZZ\nend codes\nend remote\n",
         "line 4: button \"KEY\" has no usable code"},
        {"begin remote\nname x\nbegin codes\nKEY 0x10000000000000000\n", "line 4: button \"KEY\" has no usable code"},
        {"begin remote\nname x\nbegin raw_codes\n100 200\n", "line 4: durations before the first \"name\""},
        {"begin remote\nname x\nbegin raw_codes\nname A\n100 -5\n", "line 5: \"-5\" is not a duration"},
        {"begin remote\nname x\nbegin remote\n", "line 3: unexpected \"begin remote\" inside a remote"},
    };
    for (const auto& [text, error] : cases) {
        const LircdParse parsed = ParseLircdConf(text);
        EXPECT_FALSE(parsed.Ok) << text;
        // A refusal hands out no remotes, not even those read before the error.
        EXPECT_TRUE(parsed.Remotes.empty());
        EXPECT_EQ(parsed.Error, error) << text;
    }
}

// What lircd passes over, this reader passes over: text outside the blocks, the byte order
// mark, CR before LF, keys that give zeros for what a remote does not use.
TEST(LircdConfTest, ReadsWhatLircdReadsAndPassesOverTheRest) {
    const std::string plain = "begin remote\n name x\n bits 8\n begin codes\n A 0x1\n end codes\nend remote\n";
    // Every text must give the same remote as plain. In the second, "bits 16" stands outside a
    // block, so Bits stays 8. In the last, zeros must leave each field as if its key were absent,
    // and "foot 0 0" must not appear among the unsupported keys.
    const std::string cases[] = {
        "A remote of mine\n" + plain + "that was all\n",
        "end remote\nbits 16\n" + plain,
        "\xEF\xBB\xBF" + plain,
        "begin remote\r\n name x\r\n bits 8\r\n begin codes\r\n A 0x1\r\n end codes\r\nend remote\r\n",
        "begin remote\n name x\n bits 8\n header 0 0\n repeat 0 0\n foot 0 0\n pre 0 0\n post 0 0\n"
        " three 0 0\n toggle_mask 0\n repeat_bit 0\n toggle_bit 0\n toggle_bit_mask 0\n"
        " begin codes\n A 0x1\n end codes\nend remote\n",
    };
    const LircdRemote expected = ParseLircdConf(plain).Remotes.front();
    for (const std::string& text : cases) {
        const LircdParse parsed = ParseLircdConf(text);
        ASSERT_TRUE(parsed.Ok) << text << ": " << parsed.Error;
        ASSERT_EQ(parsed.Remotes.size(), 1u) << text;
        LircdRemote remote = parsed.Remotes.front();
        // Text ahead of the block moves its starting line, to 2 in the first case and 3 in the
        // second, so Line is evened out before the remotes are compared whole.
        remote.Line = expected.Line;
        EXPECT_EQ(remote, expected) << text;
    }
    // A text without any remote is no error, so Ok alone does not promise that Remotes has a
    // front.
    EXPECT_TRUE(ParseLircdConf("only a title\n").Ok);
    // A repeat_bit other than zero lands in ToggleBit. The remote has no buttons and is still
    // read.
    EXPECT_EQ(ParseLircdConf("begin remote\n name x\n repeat_bit 3\nend remote\n").Remotes.front().ToggleBit, 3);
    // One value other than zero is enough for the key to be noted, unlike "foot 0 0" above.
    EXPECT_EQ(ParseLircdConf("begin remote\n name x\n foot 0 1\nend remote\n").Remotes.front().UnsupportedKeys,
              std::vector<std::string>{"foot 0 1"});
}

TEST(LircdConfTest, ALaterButtonOfANameIsSetAsideAndNoted) {
    const LircdParse parsed = ParseLircdConf(
        "begin remote\n name x\n bits 8\n begin codes\n A 0x1\n B 0x2\n A 0x3\n end codes\n"
        " begin raw_codes\n name B\n 100 200\n name C\n 300\n end raw_codes\nend remote\n");
    ASSERT_TRUE(parsed.Ok) << parsed.Error;
    const LircdRemote& r = parsed.Remotes.front();
    EXPECT_EQ(r.Codes, (std::vector<LircdButton>{{"A", 0x1, {}}, {"B", 0x2, {}}}));
    // The durations of the dropped B go with it. If only its name were skipped, 100 and 200 could
    // end up in C.
    EXPECT_EQ(r.RawCodes, (std::vector<LircdRawButton>{{"C", {300}}}));
    EXPECT_EQ(r.Notes, (std::vector<std::string>{
                           "button \"A\" on line 7 is defined again: the first, on line 5, is kept, as LIRC looks it up",
                           "button \"B\" on line 10 is defined again: the first, on line 6, is kept, as LIRC looks it up"}));
}

TEST(LircdConfTest, WrittenBackItReadsTheSame) {
    for (const char* file : {"nec32.conf", "sony20.conf", "rc5.conf", "reverse.conf", "raw-nec.conf", "two-remotes.conf",
                             "rc6.conf"}) {
        const LircdParse first = ParseLircdConf(Fixture(file));
        ASSERT_TRUE(first.Ok) << file;
        // The comparison below covers whole remotes, so a field that FormatLircdConf left out
        // would come back with its default and fail here, if a fixture sets it.
        const LircdParse again = ParseLircdConf(FormatLircdConf(first.Remotes));
        ASSERT_TRUE(again.Ok) << file << ": " << again.Error;
        ASSERT_EQ(again.Remotes.size(), first.Remotes.size());
        for (std::size_t i = 0; i < first.Remotes.size(); ++i) {
            LircdRemote expected = first.Remotes[i];
            // Line tells where the block stood in its text, which the writer's layout may change.
            expected.Line = again.Remotes[i].Line;
            EXPECT_EQ(again.Remotes[i], expected) << file;
        }
    }
}

TEST(LircdConfTest, BitsGoOutInTheOrderOfTheFlags) {
    LircdRemote r = ParseLircdConf(Fixture("reverse.conf")).Remotes.front();
    // pre_data 0x04, code 0x51, post_data 0xFB, each least significant bit first.
    EXPECT_EQ(SentBits(r, 0x51), "00100000" "10001010" "11011111");
    // The flags are consulted on each call, so replacing them changes the order without a new
    // parse. The same three bytes now go out most significant bit first: 0x04 as 00000100.
    r.Flags = {"SPACE_ENC"};
    EXPECT_EQ(SentBits(r, 0x51), "00000100" "01010001" "11111011");
    // The mask counts from the last bit of the whole 24-bit code. Bits 0 to 7 are post_data, so
    // 0x0100 marks the lowest bit of the button's own code.
    EXPECT_EQ(SentMaskBits(r, 0x0100), "00000000" "00000001" "00000000");
}

TEST(LircdConfTest, ABiphaseFrameStartsWithItsPleadAndSendsOnesAsSpaceThenPulse) {
    const LircdRemote r = ParseLircdConf(Fixture("rc5.conf")).Remotes.front();
    // plead, then 1 1 0 0: space-pulse, space-pulse, pulse-space, pulse-space.
    LircdRemote four = r;
    // Four bits keep the expected list short enough to follow by hand.
    four.Bits = 4;
    // Neighbouring halves of the same kind merge: the second one ends in a pulse and the first
    // zero begins with one, giving 1778. The space that ends the last zero is not part of the
    // list, which therefore stops on a pulse.
    EXPECT_EQ(LircdFrame(four, 0xC), (std::vector<std::int32_t>{889, 889, 889, 889, 1778, 889, 889}));
}

}  // namespace
}  // namespace zent::formats::testing
