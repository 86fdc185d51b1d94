// What an import refuses: each with a clear reason, and the configuration file byte for byte
// as it was.
#include <gtest/gtest.h>

#include "ImportBench.h"
#include "zent/engine/SectionReader.h"

namespace zent::formats::testing {
namespace {

// A NEC-like remote with so many buttons that its section would pass the text's limit.
std::string RemoteOfButtons(int buttons) {
    std::string text = "begin remote\n name Huge\n bits 16\n flags SPACE_ENC\n header 9000 4500\n"
                       " one 560 1690\n zero 560 560\n ptrail 560\n pre_data_bits 16\n pre_data 0x1234\n"
                       " gap 40000\n begin codes\n";
    for (int i = 0; i < buttons; ++i) text += "  KEY_NUMBER_" + std::to_string(i) + " " + std::to_string(i) + "\n";
    return text + " end codes\nend remote\n";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// The raw remote with a second button of the same signal under another name.
std::string RawRemoteWithSecondButton(const std::string& name) {
    const std::string raw = Fixture("raw-nec.conf");
    const std::size_t start = raw.find("    name TUNE_UP");
    const std::string button = raw.substr(start, raw.find("  end raw_codes") - start);
    return Replaced(raw, "  end raw_codes", Replaced(button, "TUNE_UP", name) + "  end raw_codes");
}

struct Refusal {
    const char* Why;
    std::string Text;
    ImportFormat Format;
    std::string Reason;  // a part of the message
};

TEST(ImportRefusalTest, EachRefusalSaysWhyAndLeavesTheFileAlone) {
    const Refusal cases[] = {
        {"RC6", Fixture("rc6.conf"), ImportFormat::Lircd, "RC6 remotes cannot be expressed"},
        {"raw codes that do not decode", Fixture("raw-undecodable.conf"), ImportFormat::Lircd,
         "remote \"OddRemote\": button \"KEY_POWER\": the timing fits no family (UNK"},
        {"truncated", Fixture("truncated.conf"), ImportFormat::Lircd, "the file ends inside remote \"LivingTV\""},
        {"binary", Fixture("binary.conf"), ImportFormat::Lircd, "not a text file"},
        {"past the size limit", RemoteOfButtons(900), ImportFormat::Lircd,
         "remote \"Huge\": the configuration would pass 32 767 characters"},
        {"a Pronto code that does not decode", "0000 006D 0003 0000 0100 0100 0100 0100 0100 0100",
         ImportFormat::Pronto, "Pronto code: no usable timing (peaks missing or too far apart)"},
        {"an RC6 Pronto code", "6000 0073 0000 0001 0000 000C", ImportFormat::Pronto,
         "Pronto codes of kind 6000 are not read"},
        {"two buttons of one code", Replaced(Fixture("nec32.conf"), "0x8877", "0x10EF"), ImportFormat::Lircd,
         "remote \"LivingTV\": \"KEY_1\": this command exist as KEY_POWER"},
        {"an RC5 code and the same with its toggle set", Replaced(Fixture("rc5.conf"), "0x1010", "0x180C"),
         ImportFormat::Lircd, "remote \"PhilipsTV\": \"VOLUP\": this command exist as STANDBY"},
        {"raw buttons of one signal", RawRemoteWithSecondButton("TUNE_DOWN"), ImportFormat::Lircd,
         "remote \"RawTuner\": \"TUNE_DOWN\": this command exist as TUNE_UP"},
        {"raw buttons of one name", RawRemoteWithSecondButton("tune_up"), ImportFormat::Lircd,
         "remote \"RawTuner\": button \"tune_up\" is named twice"},
    };
    for (const Refusal& c : cases) {
        ImportBench bench;
        const std::string before = bench.Folder.ReadConfig();
        SourceOptions options;
        if (c.Format == ImportFormat::Pronto) options.Name = "Code";
        const ImportRun run = bench.Import(c.Text, c.Format, options);
        ASSERT_FALSE(run.Refusals.empty()) << c.Why;
        EXPECT_NE(run.Refusals.front().find(c.Reason), std::string::npos) << c.Why << ": " << run.Refusals.front();
        EXPECT_EQ(bench.Folder.ReadConfig(), before) << c.Why;
    }
}

// However a plan was made, the configuration never gets one code under two names.
TEST(ImportRefusalTest, APlanHoldingOneCodeTwiceIsNotWritten) {
    ImportBench bench;
    const std::string before = bench.Mod.ConfigText;
    SectionPlan plan;
    plan.Source = "made";
    plan.Section = FamilyDefaults(0);
    plan.Section.Name = "Twice";
    plan.Commands = {{"KEY_A", "0010000011011111"}, {"KEY_B", "0010000011011111"}};
    const std::vector<PlanOutcome> outcomes = ApplyPlans(bench.Mod, {plan}, ClashRule::Refuse);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes.front().Written);
    EXPECT_EQ(outcomes.front().Refusal, "made: \"KEY_B\": this command exist as KEY_A");
    EXPECT_EQ(bench.Mod.ConfigText, before);
}

TEST(ImportRefusalTest, TheMessagesOfTheNameChecksAreTheRemoteManagers) {
    ImportBench bench;
    SourceOptions shortName;
    shortName.Name = "S";
    EXPECT_EQ(bench.Import(Fixture("sony12.conf"), ImportFormat::Lircd, shortName).Refusals,
              std::vector<std::string>{"remote \"S\": Protocol name must have 3-12 characters: \"S\""});
    SourceOptions badCommand;
    badCommand.Name = "Vol.Up";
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
    EXPECT_NE(again.Refusals.back().find("The new protocol name is in use: [Tuner]"), std::string::npos)
        << again.Refusals.back();
    EXPECT_EQ(bench.Folder.ReadConfig(), once);
    const ImportRun renamed = bench.Import(Fixture("two-remotes.conf"), ImportFormat::Lircd, {}, ClashRule::Rename);
    EXPECT_NE(renamed.Refusals.back().find("\"TUNE_UP\": this command exist as TUNE_UP"), std::string::npos)
        << renamed.Refusals.back();
    EXPECT_EQ(bench.Folder.ReadConfig(), once);
    const ImportRun replaced = bench.Import(Fixture("two-remotes.conf"), ImportFormat::Lircd, {}, ClashRule::Replace);
    ASSERT_EQ(replaced.Outcomes.size(), 1u) << replaced.Refusals.front();
    EXPECT_EQ(replaced.Outcomes.front().Decisions.back(), "[Tuner] replaced");
    EXPECT_EQ(bench.Folder.ReadConfig(), once);  // replaced by the very same section
}

TEST(ImportRefusalTest, ARemoteThatCannotBeWrittenLeavesTheOthersOfItsFile) {
    ImportBench bench;
    const ImportRun run = bench.Import(Fixture("two-remotes.conf"), ImportFormat::Lircd);
    ASSERT_EQ(run.Refusals.size(), 1u);
    EXPECT_EQ(run.Refusals.front(), "remote \"MceRemote\": RC6 remotes cannot be expressed as a protocol section");
    const std::vector<std::string> protocols = bench.Mod.ListProtocols();
    EXPECT_EQ(protocols, (std::vector<std::string>{"Tuner", "Template"}));
    bench.Mod.LoadConfig();
    EXPECT_EQ(engine::ListCommands(bench.Mod.ConfigText, "Tuner"), (std::vector<std::string>{"TUNE_UP", "TUNE_DOWN"}));
}

}  // namespace
}  // namespace zent::formats::testing
