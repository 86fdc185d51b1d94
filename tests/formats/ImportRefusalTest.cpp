// What an import refuses: each with a clear reason, and the configuration file byte for byte
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "ImportBench.h"
#include "zent/engine/SectionReader.h"

namespace zent::formats::testing {
namespace {

// A NEC-like remote with so many buttons that its section would pass the text's limit.
std::string RemoteOfButtons(int buttons) {
    // Every remote of this kind is called Huge and the buttons are numbered upwards, so
    // RemoteOfButtons(n) holds the first n buttons of any larger one. The limit test relies on
    // that when it cuts 900 buttons down to the number that fits.
    std::string text = "begin remote\n name Huge\n bits 16\n flags SPACE_ENC\n header 9000 4500\n"
                       " one 560 1690\n zero 560 560\n ptrail 560\n pre_data_bits 16\n pre_data 0x1234\n"
                       " gap 40000\n begin codes\n";
    // The number is both the end of the name and the decimal code: i = 12 gives "KEY_NUMBER_12
    // 12". No name or code repeats, so the size is what such a remote is refused for. 16 bits hold
    // codes up to 65535.
    for (int i = 0; i < buttons; ++i) text += "  KEY_NUMBER_" + std::to_string(i) + " " + std::to_string(i) + "\n";
    return text + " end codes\nend remote\n";
}

// Changes the first occurrence only, in a copy, so the caller's text stays as it was. The searched
// text must occur: find would otherwise return npos, and replace throws std::out_of_range for it.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// The raw remote with a second button of the same signal under another name.
std::string RawRemoteWithSecondButton(const std::string& name) {
    const std::string raw = Fixture("raw-nec.conf");
    // Starts at the indentation, so that the copied lines keep their layout. The cut runs to the
    // end of the block, so TUNE_UP has to be the last button there; one after it would be copied
    // too.
    const std::size_t start = raw.find("    name TUNE_UP");
    const std::string button = raw.substr(start, raw.find("  end raw_codes") - start);
    // The inner call renames the copy, and the outer one puts it in front of the end marker, which
    // it writes back. The durations are untouched, so both buttons have one signal.
    return Replaced(raw, "  end raw_codes", Replaced(button, "TUNE_UP", name) + "  end raw_codes");
}

// One input and the reason expected for it. Why only labels a failed check; Reason is searched for
// inside the message, so it can stop before a part that varies, such as the count of buttons that
// fit.
struct Refusal {
    const char* Why;
    std::string Text;
    ImportFormat Format;
    std::string Reason;  // a part of the message
};

TEST(ImportRefusalTest, EachRefusalSaysWhyAndLeavesTheFileAlone) {
    const Refusal cases[] = {
        {"RCMM", Fixture("rcmm.conf"), ImportFormat::Lircd, "RCMM remotes cannot be expressed"},
        {"raw codes that do not decode", Fixture("raw-undecodable.conf"), ImportFormat::Lircd,
         "remote \"OddRemote\": none of its buttons can be stored: button \"KEY_POWER\": the timing fits no family (UNK"},
        {"truncated", Fixture("truncated.conf"), ImportFormat::Lircd, "the file ends inside remote \"LivingTV\""},
        {"binary", Fixture("binary.conf"), ImportFormat::Lircd, "not a text file"},
        {"past the size limit", RemoteOfButtons(900), ImportFormat::Lircd,
         "remote \"Huge\": the configuration would pass 32 767 characters with this remote: "},
        {"a Pronto code that does not decode", "0000 006D 0003 0000 0100 0100 0100 0100 0100 0100",
         ImportFormat::Pronto, "Pronto code: no usable timing (peaks missing or too far apart)"},
        {"an RC6 mode 6A Pronto code", "6001 0073 0000 0002 800F 0000 000C", ImportFormat::Pronto,
         "Pronto codes of kind 6001 are not read"},
    };
    // Each case has a bench of its own, so nothing from one import can cause the refusal of the
    // next.
    for (const Refusal& c : cases) {
        ImportBench bench;
        const std::string before = bench.Folder.ReadConfig();
        SourceOptions options;
        // The hex words of a Pronto code carry no name, so one is given. "Code" lies within the
        // 3-12 characters a protocol name must have, which keeps the name from being the reason
        // for the refusal.
        if (c.Format == ImportFormat::Pronto) options.Name = "Code";
        const ImportRun run = bench.Import(c.Text, c.Format, options);
        // Has to be an ASSERT: front() below needs at least one refusal.
        ASSERT_FALSE(run.Refusals.empty()) << c.Why;
        EXPECT_NE(run.Refusals.front().find(c.Reason), std::string::npos) << c.Why << ": " << run.Refusals.front();
        EXPECT_EQ(bench.Folder.ReadConfig(), before) << c.Why;
    }
}

// The limit's refusal says how many of the remote's buttons would have fitted: that many
// are written, one more is not.
TEST(ImportRefusalTest, TheLimitSaysHowManyButtonsWouldFit) {
    // The remotes that are too large go first and the fitting one last. A refused import leaves no
    // [Huge] behind, while a written one would make the next import fail on its name instead of
    // its size.
    ImportBench bench;
    const ImportRun huge = bench.Import(RemoteOfButtons(900), ImportFormat::Lircd);
    ASSERT_EQ(huge.Refusals.size(), 1u);
    const std::string& message = huge.Refusals.front();
    const std::string lead = "with this remote: ";
    const std::size_t at = message.find(lead);
    ASSERT_NE(at, std::string::npos) << message;
    // stoi stops at the first character that is no digit, so "450 of its 900" would give 450.
    const int fit = std::stoi(message.substr(at + lead.size()));
    EXPECT_NE(message.find(std::to_string(fit) + " of its 900 buttons fit; the remote is not written"), std::string::npos)
        << message;
    // These bounds keep the two imports below meaningful: a fit of 0 would try a remote without
    // buttons, and a fit under 900 keeps fit + 1 within the 900 already refused.
    ASSERT_GT(fit, 100);
    ASSERT_LT(fit, 900);
    EXPECT_EQ(bench.Import(RemoteOfButtons(fit + 1), ImportFormat::Lircd).Outcomes.size(), 0u);
    EXPECT_EQ(bench.Import(RemoteOfButtons(fit), ImportFormat::Lircd).Outcomes.size(), 1u);
}

// Buttons of one code, however the file writes them: each stored under its name, the pair noted.
TEST(ImportRefusalTest, ButtonsOfOneCodeAreAllStoredAndNoted) {
    // Each text is a fixture changed so that two of its buttons meet in one code. For RC5, 0x180C
    // is 0x100C with the toggle bit 0x0800 set; the toggle does not tell commands apart, so both
    // buttons are stored with the same code.
    const std::tuple<const char*, std::string, std::string, std::string> cases[] = {
        {"two buttons of one code", Replaced(Fixture("nec32.conf"), "0x8877", "0x10EF"), "KEY_POWER", "KEY_1"},
        {"an RC5 code and the same with its toggle set", Replaced(Fixture("rc5.conf"), "0x1010", "0x180C"), "STANDBY",
         "VOLUP"},
        {"raw buttons of one signal", RawRemoteWithSecondButton("TUNE_DOWN"), "TUNE_UP", "TUNE_DOWN"},
    };
    for (const auto& [why, text, first, second] : cases) {
        ImportBench bench;
        const ImportRun run = bench.Import(text, ImportFormat::Lircd);
        ASSERT_EQ(run.Outcomes.size(), 1u) << why << ": " << (run.Refusals.empty() ? "" : run.Refusals.front());
        const PlanOutcome& out = run.Outcomes.front();
        EXPECT_TRUE(out.LeftOut.empty()) << why;
        // Reads the saved file again, so the checks below are about what was written to it.
        bench.Mod.LoadConfig();
        const std::string code = engine::StoredCodeOf(bench.Mod.ConfigText, out.SectionName, first);
        // Without this check, two names that were both missing would pass the comparison below as
        // two equal empty codes.
        EXPECT_FALSE(code.empty()) << why;
        EXPECT_EQ(engine::StoredCodeOf(bench.Mod.ConfigText, out.SectionName, second), code) << why;
        // A code alone cannot tell the two buttons apart, so the lookup answers with the one
        // stored first.
        EXPECT_EQ(engine::CommandNamedByCode(bench.Mod.ConfigText, code), first) << why;
        const std::string note = "buttons \"" + first + "\" and \"" + second + "\" send one code";
        EXPECT_TRUE(std::any_of(out.Decisions.begin(), out.Decisions.end(),
                                [&](const std::string& d) { return d.find(note) != std::string::npos; }))
            << why;
    }
}

// The second button shares its signal with TUNE_UP as well, but a shared code is only noted. The
// name, equal but for letter case, is what leaves it out.
TEST(ImportRefusalTest, ARawButtonNamedLikeAnEarlierOneInAnotherCaseIsLeftOut) {
    ImportBench bench;
    const ImportRun run = bench.Import(RawRemoteWithSecondButton("tune_up"), ImportFormat::Lircd);
    ASSERT_EQ(run.Outcomes.size(), 1u);
    ASSERT_EQ(run.Outcomes.front().LeftOut.size(), 1u);
    EXPECT_EQ(run.Outcomes.front().LeftOut.front().Name, "tune_up");
    EXPECT_NE(run.Outcomes.front().LeftOut.front().Reason.find("named like \"TUNE_UP\" before it"), std::string::npos);
}

// However a plan was made, a section never gets one name twice, nor a code stored elsewhere.
TEST(ImportRefusalTest, APlanIsCheckedAgainstItselfAndTheConfiguration) {
    ImportBench bench;
    SectionPlan plan;
    plan.Source = "made";
    plan.Section = FamilyDefaults(0);
    plan.Section.Name = "Twice";
    // KEY_B repeats the code of KEY_A and may stay. The code of key_a differs in its last bit, so
    // only its name can be the reason for leaving it out.
    plan.Commands = {{"KEY_A", "0010000011011111"}, {"key_a", "0010000011011110"}, {"KEY_B", "0010000011011111"}};
    std::vector<PlanOutcome> outcomes = ApplyPlans(bench.Mod, {plan}, ClashRule::Refuse);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes.front().Written) << outcomes.front().Refusal;
    EXPECT_EQ(engine::ListCommands(bench.Mod.ConfigText, "Twice"), (std::vector<std::string>{"KEY_A", "KEY_B"}));
    ASSERT_EQ(outcomes.front().LeftOut.size(), 1u);
    EXPECT_EQ(outcomes.front().LeftOut.front().Name, "key_a");
    // The same codes again under another section: stored already, so nothing is left to write.
    plan.Section.Name = "Again";
    const std::string before = bench.Mod.ConfigText;
    outcomes = ApplyPlans(bench.Mod, {plan}, ClashRule::Refuse);
    EXPECT_FALSE(outcomes.front().Written);
    // key_a is named first although KEY_A precedes it in the plan: the clash of names within the
    // plan is reported ahead of the codes already stored under [Twice]. KEY_A and KEY_B are the "2
    // more", which accounts for all three commands.
    EXPECT_EQ(outcomes.front().Refusal, "made: none of its buttons can be stored: button \"key_a\": named like \"KEY_A\" "
                                        "before it, and the configuration does not tell letter case apart; 2 more left out");
    EXPECT_EQ(bench.Mod.ConfigText, before);
    // Under RefuseRemote the first failing button refuses the whole plan, so the message has
    // neither the "none of its buttons" lead nor a count of the others.
    outcomes = ApplyPlans(bench.Mod, {plan}, ClashRule::Refuse, FailedButtons::RefuseRemote);
    EXPECT_EQ(outcomes.front().Refusal, "made: button \"key_a\": named like \"KEY_A\" before it, and the configuration "
                                        "does not tell letter case apart");
}

TEST(ImportRefusalTest, TheMessagesOfTheNameChecksAreTheRemoteManagers) {
    ImportBench bench;
    SourceOptions shortName;
    shortName.Name = "S";
    EXPECT_EQ(bench.Import(Fixture("sony12.conf"), ImportFormat::Lircd, shortName).Refusals,
              std::vector<std::string>{"remote \"S\": Protocol name must have 3-12 characters: \"S\""});
    SourceOptions badCommand;
    // For a single captured signal the given name is the command's, not the section's as with a
    // lircd.conf. Its length is fine; the dot is what is refused.
    badCommand.Name = "Vol.Up";
    // A well-formed NEC frame, each byte followed by its complement (00 FF 10 EF), so the name is
    // all that can be refused. The long space after it closes the frame.
    const std::string capture =
        sim::PulseSpaceText(engine::testing::NecFrame("00000000111111110001000011101111")) + "space 40000\n";
    EXPECT_EQ(bench.Import(capture, ImportFormat::Pulse, badCommand).Refusals,
              std::vector<std::string>{"capture: \"Vol.Up\": Use only a-z, A-Z,'-','_' characters"});
}

TEST(ImportRefusalTest, ANameClashIsRefusedUnlessRenameOrReplaceSaysWhatToDo) {
    ImportBench bench;
    ASSERT_EQ(bench.Import(Fixture("two-remotes.conf"), ImportFormat::Lircd).Outcomes.size(), 1u);
    const std::string once = bench.Folder.ReadConfig();
    // The same remote again: its name is taken, and under another name its codes would be
    // stored twice.
    const ImportRun again = bench.Import(Fixture("two-remotes.conf"), ImportFormat::Lircd);
    ASSERT_GE(again.Refusals.size(), 1u);
    // The last refusal is the one to look at: the file's other remote, MceRemote, is refused in
    // every import, and its reason comes before those found on writing.
    EXPECT_NE(again.Refusals.back().find("The new protocol name is in use: [Tuner]"), std::string::npos)
        << again.Refusals.back();
    EXPECT_EQ(bench.Folder.ReadConfig(), once);
    const ImportRun renamed = bench.Import(Fixture("two-remotes.conf"), ImportFormat::Lircd, {}, ClashRule::Rename);
    // Rename gets past the taken name, but the codes are still stored under [Tuner], so no second
    // copy is written.
    EXPECT_NE(renamed.Refusals.back().find("\"TUNE_UP\": this command exist as TUNE_UP"), std::string::npos)
        << renamed.Refusals.back();
    EXPECT_EQ(bench.Folder.ReadConfig(), once);
    const ImportRun replaced = bench.Import(Fixture("two-remotes.conf"), ImportFormat::Lircd, {}, ClashRule::Replace);
    // Replace succeeds where Rename failed because the codes of the section being replaced do not
    // count against its successor.
    ASSERT_EQ(replaced.Outcomes.size(), 1u) << replaced.Refusals.front();
    EXPECT_EQ(replaced.Outcomes.front().Decisions.back(), "[Tuner] replaced");
    EXPECT_EQ(bench.Folder.ReadConfig(), once);  // replaced by the very same section
}

TEST(ImportRefusalTest, ARemoteThatCannotBeWrittenLeavesTheOthersOfItsFile) {
    ImportBench bench;
    const ImportRun run = bench.Import(Fixture("two-remotes.conf"), ImportFormat::Lircd);
    ASSERT_EQ(run.Refusals.size(), 1u);
    EXPECT_EQ(run.Refusals.front(), "remote \"MceRemote\": an RC6 remote of 16 bits (the receive monitor reads 21 and 37)");
    const std::vector<std::string> protocols = bench.Mod.ListProtocols();
    // The order counts too: the new section is listed ahead of [Template], which the configuration
    // held before, and MceRemote has left no section.
    EXPECT_EQ(protocols, (std::vector<std::string>{"Tuner", "Template"}));
    bench.Mod.LoadConfig();
    EXPECT_EQ(engine::ListCommands(bench.Mod.ConfigText, "Tuner"), (std::vector<std::string>{"TUNE_UP", "TUNE_DOWN"}));
}

}  // namespace
}  // namespace zent::formats::testing
