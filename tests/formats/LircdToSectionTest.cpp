// lircd.conf remotes as protocol sections: the values chosen for each kind, and what cannot
// be expressed.
#include <gtest/gtest.h>

#include <tuple>

#include "ImportBench.h"
#include "zent/formats/LircdToSection.h"
#include "zent/formats/SlotFit.h"

namespace zent::formats::testing {
namespace {

LircdRemote RemoteOf(const std::string& text) {
    const LircdParse parsed = ParseLircdConf(text);
    EXPECT_TRUE(parsed.Ok) << parsed.Error;
    return parsed.Ok ? parsed.Remotes.front() : LircdRemote{};
}

SectionPlan PlanOf(const std::string& file) {
    const PlanResult result = ConvertLircdRemote(RemoteOf(Fixture(file)));
    EXPECT_TRUE(result.Plan.has_value()) << result.Refusal;
    return result.Plan.value_or(SectionPlan{});
}

bool Decided(const SectionPlan& plan, const std::string& part) {
    for (const std::string& d : plan.Decisions)
        if (d.find(part) != std::string::npos) return true;
    return false;
}

TEST(LircdToSectionTest, NecLikeWithARepeatCode) {
    const SectionPlan plan = PlanOf("nec32.conf");
    const engine::ProtocolDefinition& s = plan.Section;
    EXPECT_EQ(s.Name, "LivingTV");
    EXPECT_EQ(s.Gproto, 0);
    // 9000/16, 4500/8, 560, 1690/3 and the repeat code's 9000/16, 2250/4: 562 fits best.
    EXPECT_EQ(s.SendPls, 562);
    EXPECT_EQ(s.BitG, std::string(16, '1') + std::string(8, '0'));
    EXPECT_EQ(s.Bit0, "10");
    EXPECT_EQ(s.Bit1, "1000");
    // The repeat code after each frame: REPEAT 0, GREPEAT the gap the 108 ms period leaves.
    EXPECT_EQ(s.Repeat, 0);
    EXPECT_EQ(s.GRepeat, 71);
    EXPECT_EQ(plan.Family, 0);
    EXPECT_EQ(plan.Commands.front(), (ImportedCommand{"KEY_POWER", "00100000110111110001000011101111"}));
}

TEST(LircdToSectionTest, SonyLikeKeepsItsPatternsAndRepeatsTheWholeFrame) {
    const SectionPlan plan = PlanOf("sony20.conf");
    const engine::ProtocolDefinition& s = plan.Section;
    EXPECT_EQ(s.Gproto, 1);
    EXPECT_EQ(s.SendPls, 600);
    EXPECT_EQ(s.BitG, "11110");
    EXPECT_EQ(s.Bit0, "10");
    EXPECT_EQ(s.Bit1, "110");
    EXPECT_EQ(s.Repeat, 75);   // 45 ms
    EXPECT_EQ(s.GRepeat, 75);  // with the lead-in
    EXPECT_EQ(plan.Family, 1);
    EXPECT_EQ(plan.Commands.front(), (ImportedCommand{"KEY_POWER", "10101000101101000111"}));
    EXPECT_FALSE(Decided(plan, "the receive monitor ignores"));  // it reads SONY's 20 bits
}

TEST(LircdToSectionTest, Rc5WithItsStartBitAndTheToggleCleared) {
    const SectionPlan plan = PlanOf("rc5.conf");
    const engine::ProtocolDefinition& s = plan.Section;
    EXPECT_EQ(s.Gproto, 2);
    EXPECT_EQ(s.SendPls, 889);
    EXPECT_EQ(s.BitG, "0");
    EXPECT_EQ(s.Bit0, "10");
    EXPECT_EQ(s.Bit1, "01");
    EXPECT_EQ(s.Repeat, 101);  // 113.8 ms from frame to frame
    EXPECT_EQ(s.GRepeat, 0);
    ASSERT_EQ(plan.Commands.size(), 4u);
    EXPECT_EQ(plan.Commands[0], (ImportedCommand{"STANDBY", "11000000001100"}));
    // A code written with its toggle set is stored as the decoder reads it: toggle 0.
    LircdRemote toggled = RemoteOf(Fixture("rc5.conf"));
    toggled.Codes.front().Code = 0x180C;
    EXPECT_EQ(ConvertLircdRemote(toggled).Plan->Commands.front().Bits, "11000000001100");
}

// RC6 as LIRC writes it: the 6 + 2 unit header, one and zero alike, the bits in the opposite
// phase of RC6's own; stored inverted, with the trailer and (in the 37-bit form) data bit 15
// cleared, in a section of the RC6 kind.
TEST(LircdToSectionTest, Rc6OfBothFormsInTheRc6Kind) {
    const SectionPlan mce = PlanOf("rc6.conf");
    const engine::ProtocolDefinition& s = mce.Section;
    EXPECT_EQ(s.Gproto, engine::kFamilyRc6);
    EXPECT_EQ(s.SendPls, 444);
    EXPECT_EQ(s.BitG, "11111100");
    EXPECT_EQ(s.Bit0, "01");
    EXPECT_EQ(s.Bit1, "10");
    EXPECT_EQ(s.GRepeat, s.Repeat);  // each repetition a whole frame, with its leader
    EXPECT_EQ(mce.Family, engine::kFamilyRc6);
    // pre_data 0x37FF0 (21 bits) inverted: start 1, mode 110, trailer 0, customer 0x800F;
    // 0x7BF3 inverted is 0x840C, its bit 15 (the toggle) cleared: 0x040C.
    EXPECT_EQ(mce.Commands.front(),
              (ImportedCommand{"KEY_POWER", "111001000000000001111" "0000010000001100"}));
    EXPECT_TRUE(mce.Decisions.empty() || !Decided(mce, "the receive monitor ignores"));

    // Mode 0: 13 bits of pre_data and 8 of data, toggle_bit 5 (the trailer).
    const SectionPlan mode0 = PlanOf("RC2050_01.lircd.conf");
    EXPECT_EQ(mode0.Section.Gproto, engine::kFamilyRc6);
    // pre_data 0xECF inverted: 1 000 1 00110000, the trailer cleared; 0xF3 inverted: 0x0C.
    EXPECT_EQ(mode0.Commands.front(), (ImportedCommand{"KEY_POWER", "1000000110000" "00001100"}));
}

TEST(LircdToSectionTest, TheLongerBitIsAOneForTheDecoder) {
    LircdRemote r = RemoteOf(Fixture("nec32.conf"));
    std::swap(r.One, r.Zero);
    const SectionPlan plan = ConvertLircdRemote(r).Plan.value();
    EXPECT_EQ(plan.Section.Bit1, "1000");
    EXPECT_EQ(plan.Commands.front().Bits, "11011111001000001110111100010000");
    EXPECT_TRUE(Decided(plan, "every bit of the codes is inverted"));
}

TEST(LircdToSectionTest, ARepeatCodeOfOtherLengthsRepeatsTheFrameInstead) {
    LircdRemote r = RemoteOf(Fixture("nec32.conf"));
    r.Repeat = LircdPair{4500, 4500};
    const SectionPlan plan = ConvertLircdRemote(r).Plan.value();
    EXPECT_GT(plan.Section.Repeat, 16);
    EXPECT_EQ(plan.Section.GRepeat, plan.Section.Repeat);
    EXPECT_TRUE(Decided(plan, "a held key repeats the whole frame"));
}

TEST(LircdToSectionTest, WhatCannotBeExpressedIsRefusedWithItsReason) {
    const std::string nec = Fixture("nec32.conf");
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = nec;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string rc5 = Fixture("rc5.conf");
    auto rc5With = [&](const std::string& from, const std::string& to) {
        std::string text = rc5;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::pair<std::string, std::string> cases[] = {
        {Fixture("rcmm.conf"), "RCMM remotes cannot be expressed as a protocol section"},
        {with("SPACE_ENC", "RCMM"), "RCMM remotes cannot be expressed"},
        {with("ptrail", "foot 100 100\n ptrail"), "it uses foot, which a protocol section cannot express"},
        {with("one           560  1690", "one 560 560"), "its one and zero cannot be told apart"},
        {with("one           560  1690", "one 1200 1690"), "its one and zero differ in both pulse and space"},
        {with("ptrail        560", "ptrail 700\n eps 5\n aeps 10"),
         "no slot length from 100 us makes every duration a whole number of slots within eps 5% / aeps 10 us"},
        {with("pre_data_bits   16", "pre_data_bits   60"), "its code of 76 bits cannot be read"},
        {rc5With("toggle_bit_mask 0x800", "toggle_bit_mask 0x400"), "needs toggle_bit_mask naming one bit"},
        {"begin remote\n name NoToggle\n bits 12\n flags RC5\n one 889 889\n zero 889 889\n plead 889\n"
         " begin codes\n ON 0x1\n end codes\nend remote\n",
         "needs toggle_bit_mask naming one bit"},
        {rc5With("plead         889", "header 889 889"), "a biphase remote with a header cannot be expressed"},
        {rc5With("plead         889", "plead 2000"), "its plead is not the pulse half of a one"},
        {"begin remote\n name Short\n bits 1\n flags RC5\n one 889 889\n zero 889 889\n toggle_bit 3\n"
         " begin codes\n ON 0x1\n end codes\nend remote\n",
         "its toggle_bit 3 lies beyond its code of 1 bits"},
    };
    for (const auto& [text, reason] : cases) {
        const PlanResult result = ConvertLircdRemote(RemoteOf(text));
        EXPECT_FALSE(result.Plan.has_value()) << reason;
        EXPECT_NE(result.Refusal.find(reason), std::string::npos) << result.Refusal;
    }
}

// A button one command cannot hold is left out with its reason; the others make the plan.
TEST(LircdToSectionTest, AButtonACommandCannotHoldIsLeftOut) {
    const std::string nec = Fixture("nec32.conf");
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = nec;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {with("0x8877", "0x8877 0x10EF"), "KEY_1", "it sends several codes, which one command cannot"},
        {with("KEY_1 ", "KEY.1 "), "KEY.1", "Use only a-z, A-Z,'-','_' characters"},
        {with("KEY_1 ", "key_mute "), "key_mute", "named like \"KEY_MUTE\" before it"},
        {with("0x8877", "0x18877"), "KEY_1", "its code has more than 16 bits"},
    };
    for (const auto& [text, button, reason] : cases) {
        const PlanResult result = ConvertLircdRemote(RemoteOf(text));
        ASSERT_TRUE(result.Plan.has_value()) << result.Refusal;
        ASSERT_EQ(result.Plan->LeftOut.size(), 1u) << reason;
        EXPECT_EQ(result.Plan->LeftOut.front().Name, button);
        EXPECT_NE(result.Plan->LeftOut.front().Reason.find(reason), std::string::npos) << result.Plan->LeftOut.front().Reason;
        EXPECT_EQ(result.Plan->Commands.size(), 4u) << reason;
    }
    // With none left, the remote is refused, naming the first reason.
    const PlanResult none = ConvertLircdRemote(RemoteOf(
        "begin remote\n name Bad\n bits 8\n flags SPACE_ENC\n one 560 1690\n zero 560 560\n"
        " begin codes\n A.1 0x1\n B.2 0x2\n end codes\nend remote\n"));
    EXPECT_EQ(none.Refusal, "remote \"Bad\": none of its buttons can be stored: button \"A.1\": Use only a-z, "
                            "A-Z,'-','_' characters; 1 more left out");
}

TEST(LircdToSectionTest, TheOlderToggleFormsNameTheSameBitAndAnRc5FrameWithoutOneTogglesItsThird) {
    const std::string rc5 = Fixture("rc5.conf");
    for (const char* toggle : {"toggle_bit 2", "repeat_bit 2", "toggle_bit 0", "toggle_bit_mask 0x0"}) {
        std::string text = rc5;
        text.replace(text.find("toggle_bit_mask 0x800"), 21, toggle);
        const PlanResult result = ConvertLircdRemote(RemoteOf(text));
        ASSERT_TRUE(result.Plan.has_value()) << toggle << ": " << result.Refusal;
        EXPECT_EQ(result.Plan->Commands.front().Bits, "11000000001100") << toggle;
        const bool named = std::string(toggle).back() == '2';
        EXPECT_EQ(Decided(*result.Plan, "no toggle bit named: the third bit toggles"), !named) << toggle;
    }
}

// A biphase bit's halves are one slot each, even where a recording measured them unevenly.
TEST(LircdToSectionTest, UnevenBiphaseHalvesAreOneSlotEach) {
    std::string text = Fixture("rc5.conf");
    text.replace(text.find("one           889   889"), 23, "one 828 937");
    text.replace(text.find("zero          889   889"), 23, "zero 828 937");
    text.replace(text.find("plead         889"), 17, "plead 819");
    const PlanResult result = ConvertLircdRemote(RemoteOf(text));
    ASSERT_TRUE(result.Plan.has_value()) << result.Refusal;
    EXPECT_EQ(result.Plan->Section.Bit0, "10");
    EXPECT_EQ(result.Plan->Section.Bit1, "01");
    EXPECT_GT(result.Plan->Section.SendPls, 819);
    EXPECT_LT(result.Plan->Section.SendPls, 937);
}

TEST(SlotFitTest, TheBestFittingSlotAndItsLimits) {
    struct Case {
        std::vector<SlotDemand> Demands;
        Tolerance Tol;
        std::int32_t Slot;  // 0: none fits
    };
    const Case cases[] = {
        {{{600, 0}, {1200, 0}, {2400, 0}}, {30, 100}, 600},  // exact multiples: the longest exact
        {{{889, 0}, {1778, 0}}, {30, 100}, 889},
        {{{560, 1}, {1690, 0}, {9000, 0}}, {30, 100}, 562},  // the trailer one slot
        {{{150, 1}, {9000, 16}}, {30, 100}, 0},              // a forced count no slot meets
        {{{60, 0}}, {10, 10}, 0},                            // shorter than any slot a send takes
        {{{60, 0}}, {30, 100}, 100},                         // unless aeps lets it be one
    };
    for (const Case& c : cases) {
        const std::optional<SlotChoice> choice = FitSlot(c.Demands, c.Tol);
        EXPECT_EQ(choice ? choice->SlotMicros : 0, c.Slot) << c.Demands.front().Micros;
        if (choice) {
            EXPECT_LE(choice->WorstShare, 1.0);
        }
    }
    EXPECT_EQ(SlotsFor(1690, 563), 3);
    EXPECT_EQ(SlotsFor(100, 600), 1);
}

}  // namespace
}  // namespace zent::formats::testing
