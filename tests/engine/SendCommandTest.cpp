/*
 * Runs whole sends against a simulated driver, from configuration text and a "PROTOCOL&Command"
 * reference to the slots, beeps and status that come out. A test loads text into the engine,
 * splits a reference into the current names and calls SendCommand, which works from those names
 * and the loaded text. The expected pulse train is built by hand from runs of on and off slots and
 * compared with what the driver received. Later tests add the zone selection that precedes a send,
 * and input that has to be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestConfig.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::engine {
namespace {

using testing::CrLf;

std::string Status(const char* message) {
    return std::string("Last operation status: ") + message + "\r\n";
}
const std::string kSent = Status("Command sent successfully!");
const std::string kParameterError = Status("Parameter error!");

std::string Off(std::size_t n) { return std::string(n, '0'); }
std::string On(std::size_t n) { return std::string(n, '1'); }
// Fills the last byte with off slots, as a train is sent in whole bytes. 29 slots get 3 more; the
// outer % 8 keeps a train of exactly 32 from gaining 8.
std::string Padded(std::string slots) { return slots + Off((8 - slots.size() % 8) % 8); }

// Data slots of bits with the given patterns.
std::string Slots(const std::string& bits, const std::string& zero, const std::string& one) {
    std::string out;
    // Anything but '1' takes the zero pattern here, so callers pass bits only. "10" with the
    // patterns 01 and 011 gives 011 followed by 01.
    for (char b : bits) out += b == '1' ? one : zero;
    return out;
}

const std::vector<sim::Beep> kSendBeeps = {{5000, 50}, {2000, 50}};
const std::vector<sim::Beep> kErrorBeep = {{1000, 500}};

// Starts each test from the default configuration file, with one simulated driver and one engine
// whose logs and fields carry over between the sends of a test.
class Send : public ::testing::Test {
protected:
    sim::SimKavrin driver;
    ZentMod mod{"/nonexistent", driver};

    void SetUp() override { UseText(testing::ReadFile(testing::DefaultConfigPath())); }

    // Settings go back to their defaults before the text is read, so a key the new text lacks
    // cannot keep its value from the text loaded before.
    void UseText(const std::string& text) {
        mod.ConfigText = text;
        mod.Settings = GeneralSettings{};
        mod.ReadGeneralSettings();
    }

    std::string SendRef(const std::string& reference) {
        mod.SplitCommandReference(reference);
        return mod.SendCommand();
    }

    // EXPECT_EQ does not end the test, so an empty list is answered with "" instead of calling
    // back() on it.
    std::string OnlySlotText() {
        const std::vector<sim::Transmission> sent = driver.Transmissions();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? "" : sim::SlotText(sent.back());
    }
};

TEST_F(Send, NecFrameIsFollowedByFourDataRepetitionsWithoutLeadIn) {
    EXPECT_EQ(SendRef("NEC&Power"), kSent);
    EXPECT_EQ(mod.LastStatus, kSent);
    EXPECT_EQ(mod.LastStatusColour, "#00FF00");
    const std::string data =
        Slots("00100000110111110001000011101111", "10", "1000") + "1";  // with the trailer
    // The 16 zero bits and 16 one bits take 16 x 2 + 16 x 4 = 96 slots, 97 with the trailer. The
    // first frame adds 24 slots of lead-in, giving 121, and four repetitions of 50 + 97 bring the
    // train to 709. Padding makes that 712 slots, or 89 bytes.
    std::string frame = On(16) + Off(8) + data;
    for (int i = 0; i < 4; ++i) frame += Off(50) + data;
    EXPECT_EQ(OnlySlotText(), Padded(frame));
    const sim::Transmission t = driver.Transmissions().at(0);
    EXPECT_EQ(t.SlotMicros, 550);
    EXPECT_EQ(t.Line, 0);
    EXPECT_EQ(t.ByteCount, static_cast<std::int32_t>(Padded(frame).size() / 8));
    EXPECT_EQ(driver.Beeps(), kSendBeeps);
}

TEST_F(Send, SonyRepetitionsStartWithTheLeadIn) {
    EXPECT_EQ(SendRef("SONY&VolUp"), kSent);
    const std::string data = Slots("010010010000", "01", "011");
    std::string frame = "1111" + data;
    // The lead-in is inside the loop here, unlike in the NEC train. A frame has 4 + 27 = 31 slots,
    // so the whole is 31 + 4 x (40 + 31) = 315, padded to 320.
    for (int i = 0; i < 4; ++i) frame += Off(40) + "1111" + data;
    EXPECT_EQ(OnlySlotText(), Padded(frame));
    EXPECT_EQ(mod.Protocol.SendPls, 550);
    EXPECT_EQ(mod.Trailer, "");
}

TEST_F(Send, Rc5ToggleBitAlternatesFromOne) {
    const std::string stored = "11000000001100";
    std::size_t sends = 0;
    // One engine makes all three sends because the toggle state lives between them. The driver's
    // list grows by one each time, so the newest entry is the one compared.
    for (const char toggle : {'1', '0', '1'}) {
        EXPECT_EQ(SendRef("RC5&Standby"), kSent);
        std::string bits = stored;
        // Only the third bit changes from send to send. Within one send the four repetitions carry
        // the same toggle value, so a held key and a new press can be told apart.
        bits[2] = toggle;
        const std::string data = Slots(bits, "10", "01");
        std::string frame = data;
        for (int i = 0; i < 4; ++i) frame += Off(150) + data;
        const std::vector<sim::Transmission> sent = driver.Transmissions();
        ASSERT_EQ(sent.size(), ++sends);
        EXPECT_EQ(sim::SlotText(sent.back()), Padded(frame)) << "toggle " << toggle;
    }
    // The stored code keeps its toggle bit 0.
    EXPECT_NE(mod.ConfigText.find("G11000000001100,Standby"), std::string::npos);
}

TEST_F(Send, NoRepeatGapButGrepeatSendsFourShortRepeatCodes) {
    UseText(CrLf(
        "[General]\nCOMPORT= 1\nPROTOCOL= 0\nPROCDELAY= 10\nITYPE= 9\nBEEPON= 0\nZONBO= 0\n"
        "[LONG]\n# x\nGPROTO=3\nSENDPLS=560\nREPEAT=0\nBITG= 1111111100\nBIT0= 10\nBIT1= 1000\n"
        "GREPEAT=72\n\nG1101,Press\n[END]\n"));
    EXPECT_EQ(SendRef("LONG&Press"), kSent);
    std::string frame = "1111111100" + Slots("1101", "10", "1000");
    // With REPEAT=0 the data is not sent again; GREPEAT=72 gives the gap before a short code of 16
    // on, 4 off and 1 on. The train is 24 + 4 x 93 = 396 slots, padded to 400.
    for (int i = 0; i < 4; ++i) frame += Off(72) + On(16) + Off(4) + "1";
    EXPECT_EQ(OnlySlotText(), Padded(frame));
    const sim::Transmission t = driver.Transmissions().at(0);
    EXPECT_EQ(t.Line, 1);  // ITYPE 9: TxD transmitter, IRMouse flag dropped
    EXPECT_EQ(t.SlotMicros, 560);
    EXPECT_TRUE(driver.Beeps().empty());
}

TEST_F(Send, EachFailureReportsItsCodeBeepsAndSendsNothing) {
    const std::string defaults = testing::ReadFile(testing::DefaultConfigPath());
    // Replaces the first match only. The text must be present, since replace() throws when find()
    // returns npos.
    const auto edited = [&defaults](const std::string& from, const std::string& to) {
        std::string text = defaults;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* What;
        std::string Text;
        const char* Reference;
        std::string Expected;
        const char* Colour;
    };
    // SENDPLS is matched together with the REPEAT=40 line because NEC also has 550 and a lone
    // match could change the wrong section. The last two rows expect the Load message instead of a
    // parameter error: one names a command that belongs to a later section, the other a section
    // with no header after it.
    const Case cases[] = {
        {"no names", defaults, "", Status("Select both protocol and command first!"), "#FFFF00"},
        {"no [General]", edited("[General]", "[Generic]"), "SONY&Power", kParameterError,
         "#FF0000"},
        {"no section", defaults, "SAMSUNG&Power", kParameterError, "#FF0000"},
        {"unknown command", defaults, "SONY&Sleep", kParameterError, "#FF0000"},
        {"part of a name only", defaults, "SONY&VolU", kParameterError, "#FF0000"},
        {"key missing", edited("BIT1= 011", "BITONE= 011"), "SONY&Power", kParameterError,
         "#FF0000"},
        {"not a number", edited("SENDPLS=550\r\nREPEAT=40", "SENDPLS=fast\r\nREPEAT=40"),
         "SONY&Power", kParameterError, "#FF0000"},
        {"slot under 100", edited("SENDPLS=550\r\nREPEAT=40", "SENDPLS=99\r\nREPEAT=40"),
         "SONY&Power", kParameterError, "#FF0000"},
        {"later protocol's command", defaults, "NEC&Standby", Status("Click first on Load!"),
         "#FFFF00"},
        {"no [END] after it", defaults.substr(0, defaults.find("[Template]")), "RC5&Mute",
         Status("Click first on Load!"), "#FFFF00"},
    };
    // Each case has its own driver and engine, so a beep or transmission can only come from that
    // case.
    for (const Case& c : cases) {
        sim::SimKavrin caseDriver;
        ZentMod caseMod("/nonexistent", caseDriver);
        caseMod.ConfigText = c.Text;
        caseMod.ReadGeneralSettings();
        // Set after the settings are read, so the error beep is due whatever the text says, even
        // in the case without [General].
        caseMod.Settings.BeepOn = true;
        caseMod.SplitCommandReference(c.Reference);
        EXPECT_EQ(caseMod.SendCommand(), c.Expected) << c.What;
        EXPECT_EQ(caseMod.LastStatus, c.Expected) << c.What;
        EXPECT_EQ(caseMod.LastStatusColour, c.Colour) << c.What;
        EXPECT_TRUE(caseDriver.Transmissions().empty()) << c.What;
        EXPECT_EQ(caseDriver.Beeps(), kErrorBeep) << c.What;
    }
}

TEST_F(Send, ShortTrainIsNotSent) {
    // 4 data slots, no repetitions: under 40 slots.
    UseText(CrLf("[General]\nCOMPORT= 1\nPROTOCOL= 0\nPROCDELAY= 10\nITYPE= 0\nBEEPON= 1\n"
                 "ZONBO= 0\n[TINY]\n# t\nGPROTO=3\nSENDPLS=500\nREPEAT=0\nBITG= 1\nBIT0= 10\n"
                 "BIT1= 1000\nGREPEAT=0\n\nG1111111,Press\nG11111111,Long\n[END]\n"));
    EXPECT_EQ(SendRef("TINY&Press"), kParameterError);  // 1 + 7 x 4 = 29 slots: 4 bytes
    EXPECT_TRUE(driver.Transmissions().empty());
    EXPECT_EQ(SendRef("TINY&Long"), kSent);           // 33 slots: 5 bytes
    EXPECT_EQ(driver.Transmissions().size(), 1u);
}

class ZoneSend : public Send {
protected:
    void SetUp() override {
        // The base SetUp has to run first: it replaces Settings as a whole and would wipe the
        // Zonbo switch set below.
        Send::SetUp();
        mod.Settings.ZonboEnabled = 1;
        mod.CurrentZone = 3;
    }
};

TEST_F(ZoneSend, ZoneThreeSendsNinetyAndAcceptsOnlyTwentySix) {
    driver.SetZonboWrongFor(3);
    EXPECT_EQ(SendRef("SONY&Power"), kSent);
    // Three wrong answers are refused and the fourth try succeeds, so the byte for zone 3 goes out
    // four times. The command itself is sent once, with the mode back at 1.
    EXPECT_EQ(driver.ZonboBytesSent(), (std::vector<std::uint8_t>{90, 90, 90, 90}));
    EXPECT_EQ(driver.Mode(), 1);
    const std::vector<sim::LineCall> calls = driver.LineLog();
    EXPECT_EQ(calls, (std::vector<sim::LineCall>{{"SetMode", 2}, {"SetMode", 1}}));
    EXPECT_EQ(driver.Transmissions().size(), 1u);
}

TEST_F(ZoneSend, SilentInterfaceAfterFourTriesFailsWithCodeSeven) {
    driver.SetZonboSilentFor(4);
    const std::string expected = Status("Cannot not communicate with the Zonbo interface");
    EXPECT_EQ(SendRef("SONY&Power"), expected);
    EXPECT_EQ(mod.LastStatusColour, "#FF0000");
    EXPECT_EQ(driver.ZonboBytesSent().size(), 4u);
    // The mode returns to 1 even though the zone was never confirmed, and the command is held back
    // so that it cannot reach another zone.
    EXPECT_EQ(driver.Mode(), 1);
    EXPECT_TRUE(driver.Transmissions().empty());
    EXPECT_EQ(driver.Beeps(), kErrorBeep);
}

TEST_F(ZoneSend, ZoneIsSelectedOnlyWhenZonboIsOn) {
    mod.Settings.ZonboEnabled = 0;
    EXPECT_EQ(SendRef("SONY&Power"), kSent);
    EXPECT_TRUE(driver.ZonboBytesSent().empty());
    mod.Settings.ZonboEnabled = 1;
    // Zone 0 means no selection: the command goes out as if Zonbo were off, and is not treated as
    // out of range.
    mod.CurrentZone = 0;
    EXPECT_EQ(SendRef("SONY&Power"), kSent);
    EXPECT_TRUE(driver.ZonboBytesSent().empty());
}

TEST_F(ZoneSend, ZoneOutOfRangeIsAParameterError) {
    for (std::int16_t zone : {9, -1, 200}) {
        mod.CurrentZone = zone;
        EXPECT_EQ(SendRef("SONY&Power"), kParameterError) << zone;
    }
    // The zone is checked before the interface is addressed, so a bad number sends no byte at all.
    EXPECT_TRUE(driver.ZonboBytesSent().empty());
    EXPECT_TRUE(driver.Transmissions().empty());
}

TEST_F(ZoneSend, ShortTrainAfterAZoneReportsTheFailureNotTheZone) {
    UseText(CrLf("[General]\nZONBO= 1\n[TINY]\nGPROTO=3\nSENDPLS=500\nREPEAT=0\nBITG= 1\n"
                 "BIT0= 10\nBIT1= 1000\nGREPEAT=0\n\nG1,Press\n[END]\n"));
    // UseText has replaced the Settings prepared in SetUp, so the switch is set again. CurrentZone
    // is not part of Settings and is still 3.
    mod.Settings.ZonboEnabled = 1;
    EXPECT_EQ(SendRef("TINY&Press"), kParameterError);
    // The zone is selected before the train is refused for its length: 1 + 4 = 5 slots make a
    // single byte. The status must then be the failure and not the earlier zone message.
    EXPECT_EQ(driver.ZonboBytesSent().size(), 1u);
}

TEST_F(Send, CharactersOtherThanZeroAndOneInACodeSendNoSlots) {
    UseText(CrLf("[General]\nBEEPON= 0\n[ODD]\nGPROTO=3\nSENDPLS=500\nREPEAT=0\nBITG= 1111\n"
                 "BIT0= 10\nBIT1= 1000\nGREPEAT=0\n\nG1x0y1111111,Press\n[END]\n"));
    EXPECT_EQ(SendRef("ODD&Press"), kSent);
    // The x and y drop out, leaving 101111111. That is 4 + 8 x 4 + 2 = 38 slots, padded to 5
    // bytes, which is just enough to be sent.
    EXPECT_EQ(OnlySlotText(), Padded("1111" + Slots("101111111", "10", "1000")));
}

TEST_F(Send, DuplicatedSectionSendsFromTheFirst) {
    UseText(CrLf("[General]\n[DUP]\nGPROTO=3\nSENDPLS=500\nREPEAT=0\nBITG= 1\nBIT0= 10\n"
                 "BIT1= 1000\nGREPEAT=0\n\nG11111111,Press\n[DUP]\nGPROTO=3\nSENDPLS=700\n"
                 "REPEAT=0\nBITG= 1\nBIT0= 10\nBIT1= 1000\nGREPEAT=0\n\nG11111111,Press\n[END]\n"));
    EXPECT_EQ(SendRef("DUP&Press"), kSent);
    // The two sections differ only in SENDPLS, so 500 instead of 700 shows which one was used.
    EXPECT_EQ(driver.Transmissions().at(0).SlotMicros, 500);
}

TEST_F(Send, AbsurdlyLongFrameIsNotBuilt) {
    const std::string huge(20000, '1');
    UseText(CrLf("[General]\n[HUGE]\nGPROTO=3\nSENDPLS=500\nREPEAT=0\nBITG= 1\nBIT0= 10\n"
                 "BIT1= " + huge + "\nGREPEAT=0\n\nG" + std::string(60, '1') + ",Press\n[END]\n"));
    // 60 one bits of 20000 slots would need 1,200,001 slots, and the send is refused. The 49 bits
    // below need 980,001 and are still built.
    EXPECT_EQ(SendRef("HUGE&Press"), kParameterError);
    EXPECT_TRUE(driver.Transmissions().empty());
    std::string bits(49, '1');
    // Called directly, this works with the patterns the refused send has already read into the
    // engine, so it has to come after that send.
    EXPECT_EQ(mod.BuildPulseString(bits).size(), 1 + 49 * huge.size());
}

TEST_F(Send, OversizedTextIsAbandonedAsAParameterError) {
    // [General] begins beyond kLastPosition, the oversized case. SendCommand must return the
    // status line and let no exception out.
    mod.ConfigText = std::string(kLastPosition + 100, ' ') + "[General]";
    EXPECT_EQ(SendRef("SONY&Power"), kParameterError);
    EXPECT_TRUE(driver.Transmissions().empty());
}

}  // namespace
}  // namespace zent::engine
