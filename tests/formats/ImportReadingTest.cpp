// lircd.conf files as lircd reads them (legacy keywords, stray text, repeated names and
// codes), and remotes whose buttons partly fail: written with the buttons that work, the
// others listed; refused whole under FailedButtons::RefuseRemote.
#include <gtest/gtest.h>

#include "ImportBench.h"
#include "zent/engine/SectionReader.h"
#include "zent/formats/LircdToSection.h"
#include "zent/formats/SignalReading.h"

namespace zent::formats::testing {
namespace {

// How many buttons of each real RC5 file were stored when this was written (the others
// are left out: names the remote manager refuses, codes the decoder does not read).
constexpr std::size_t LeastStoredVr1000 = 33;
constexpr std::size_t LeastStoredStreamzap = 35;
constexpr std::size_t LeastStoredFr731 = 21;

struct ReadingCase {
    const char* File;                          // in fixtures/cases
    std::vector<std::string> Stored;           // the section's commands, in order
    std::vector<std::string> StoredCodes;      // their codes, as the decoder reads them
    std::vector<LeftOutButton> LeftOut;        // reasons as parts of the message
    std::string Decision;                      // a part of one decision, or empty
};

bool HasDecision(const PlanOutcome& out, const std::string& part) {
    for (const std::string& d : out.Decisions)
        if (d.find(part) != std::string::npos) return true;
    return false;
}

TEST(ImportReadingTest, EachFileIsReadAsLircdReadsItAndWhatFailsIsListed) {
    const ReadingCase cases[] = {
        {"legacy-keys.conf", {"STANDBY", "VOLUP"}, {"G11000000001100", "G11000000010000"}, {}, "plead is the first bit"},
        {"no-toggle.conf", {"KEY_POWER", "KEY_MUTE"},
         {"G00100000110111110001000011101111", "G00100000110111111001000001101111"}, {}, ""},
        {"stray-text.conf", {"KEY_POWER", "KEY_VOLUMEUP"}, {"G101010010000", "G010010010000"}, {}, ""},
        {"bom-crlf.conf", {"KEY_POWER", "KEY_VOLUMEUP"}, {"G101010010000", "G010010010000"}, {}, ""},
        {"repeated-name.conf", {"KEY_POWER", "KEY_VOLUMEUP"}, {"G101010010000", "G010010010000"}, {},
         "button \"KEY_POWER\" on line 13 is defined again: the first, on line 11, is kept"},
        {"shared-code.conf", {"KEY_OK", "KEY_ENTER", "KEY_VOLUMEUP"},
         {"G101010010000", "G101010010000", "G010010010000"}, {},
         "buttons \"KEY_OK\" and \"KEY_ENTER\" send one code: both are stored, and a received code finds \"KEY_OK\""},
        {"partial.conf", {"KEY_POWER", "KEY_MUTE"}, {"G101010010000", "G001010010000"},
         {{"VOL.UP", "Use only a-z, A-Z,'-','_' characters"},
          {"KEY_WIDE", "its code has more than 12 bits"},
          {"KEY_MACRO", "it sends several codes, which one command cannot"},
          {"key_power", "named like \"KEY_POWER\" before it"}},
         ""},
    };
    for (const ReadingCase& c : cases) {
        ImportBench bench;
        const ImportRun run = bench.Import(Fixture(std::string("cases/") + c.File), ImportFormat::Lircd);
        ASSERT_TRUE(run.Refusals.empty()) << c.File << ": " << run.Refusals.front();
        ASSERT_EQ(run.Outcomes.size(), 1u) << c.File;
        const PlanOutcome& out = run.Outcomes.front();
        bench.Mod.LoadConfig();  // as saved
        EXPECT_EQ(engine::ListCommands(bench.Mod.ConfigText, out.SectionName), c.Stored) << c.File;
        for (std::size_t i = 0; i < c.Stored.size() && i < c.StoredCodes.size(); ++i)
            EXPECT_EQ(engine::StoredCodeOf(bench.Mod.ConfigText, out.SectionName, c.Stored[i]), c.StoredCodes[i]) << c.File;
        ASSERT_EQ(out.LeftOut.size(), c.LeftOut.size()) << c.File;
        for (std::size_t i = 0; i < c.LeftOut.size(); ++i) {
            EXPECT_EQ(out.LeftOut[i].Name, c.LeftOut[i].Name) << c.File;
            EXPECT_NE(out.LeftOut[i].Reason.find(c.LeftOut[i].Reason), std::string::npos)
                << c.File << ": " << out.LeftOut[i].Reason;
        }
        if (!c.Decision.empty()) {
            EXPECT_TRUE(HasDecision(out, c.Decision)) << c.File;
        }
    }
}

TEST(ImportReadingTest, StrictRefusesARemoteWithAFailingButtonAndWritesNothingOfIt) {
    ImportBench bench;
    const std::string before = bench.Folder.ReadConfig();
    SourceOptions strict;
    strict.OnFailedButton = FailedButtons::RefuseRemote;
    const ImportRun run = bench.Import(Fixture("cases/partial.conf"), ImportFormat::Lircd, strict);
    EXPECT_TRUE(run.Outcomes.empty());
    EXPECT_EQ(run.Refusals, std::vector<std::string>{
                                "remote \"Partial\": button \"VOL.UP\": Use only a-z, A-Z,'-','_' characters"});
    EXPECT_EQ(bench.Folder.ReadConfig(), before);
    // A set-aside repeat of a name is how LIRC reads the file, not a failure.
    EXPECT_EQ(bench.Import(Fixture("cases/repeated-name.conf"), ImportFormat::Lircd, strict).Outcomes.size(), 1u);
}

TEST(ImportReadingTest, AReceivedCodeOfTwoButtonsFindsTheFirstAndEachIsSentByItsName) {
    ImportBench bench;
    ASSERT_EQ(bench.Import(Fixture("cases/shared-code.conf"), ImportFormat::Lircd).Outcomes.size(), 1u);
    bench.Mod.LoadConfig();
    EXPECT_EQ(engine::CommandNamedByCode(bench.Mod.ConfigText, "G101010010000"), "KEY_OK");
    EXPECT_EQ(engine::StoredCodeOf(bench.Mod.ConfigText, "SharedCode", "KEY_ENTER"), "G101010010000");
}

// Real RC5 remotes as LIRC writes them: 13 bits after the first start bit's plead, the
// toggle as toggle_bit 2, or pre_data holding the start and toggle bits. Each stored command's
// signal, as the file describes it, is read back and found as that command (or one stored
// before it with the same code).
TEST(ImportReadingTest, RealRc5RemotesAreFoundByTheirOwnSignals) {
    const std::pair<const char*, std::size_t> files[] = {
        {"VR1000.lircd.conf", LeastStoredVr1000}, {"streamzap.lircd.conf", LeastStoredStreamzap},
        {"FR731.lircd.conf", LeastStoredFr731}};
    for (const auto& [file, leastStored] : files) {
        ImportBench bench;
        SourceOptions named;
        named.Name = "Rc5Remote";  // some real names are longer than a section's
        const ImportRun run = bench.Import(Fixture(file), ImportFormat::Lircd, named);
        ASSERT_EQ(run.Outcomes.size(), 1u) << file << ": " << (run.Refusals.empty() ? "" : run.Refusals.front());
        bench.Mod.LoadConfig();
        const std::string& config = bench.Mod.ConfigText;
        const LircdRemote remote = ParseLircdConf(Fixture(file)).Remotes.front();
        const std::vector<std::string> stored = engine::ListCommands(config, "Rc5Remote");
        EXPECT_GE(stored.size(), leastStored) << file;
        for (const std::string& name : stored) {
            const auto button = std::find_if(remote.Codes.begin(), remote.Codes.end(),
                                             [&](const LircdButton& b) { return b.Name == name; });
            ASSERT_NE(button, remote.Codes.end()) << file << ": " << name;
            const SignalReading reading = ReadSignal(LircdButtonSignal(remote, button->Code), bench.Mod.Settings.ProcDelay, config);
            ASSERT_TRUE(reading.Decoded && reading.Decoded->Found) << file << ": " << name << ": " << reading.Reason;
            EXPECT_EQ(reading.Decoded->CodingFamily, engine::kFamilyBiphase) << file;
            EXPECT_EQ(reading.Decoded->ProtocolName, "Rc5Remote") << file << ": " << name;
            EXPECT_EQ(engine::StoredCodeOf(config, "Rc5Remote", reading.Decoded->CommandName),
                      engine::StoredCodeOf(config, "Rc5Remote", name)) << file << ": " << name;
        }
    }
}

}  // namespace
}  // namespace zent::formats::testing
