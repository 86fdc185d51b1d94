// Remotes of each accepted kind, imported from hand-written lircd.conf files and judged by
// LIRC's own simulator: each button's signal from irsimsend, played on the virtual remote, is
// found as the command of that name; each command zent-send sends, given to irsimreceive with
// the exported definition, comes back as the same button.
#include <gtest/gtest.h>

#include "ImportBench.h"
#include "LircJudge.h"
#include "zent/formats/LircdRemote.h"
#include "zent/formats/SectionExport.h"
#include "zent/input/ReceivedCommand.h"

namespace zent::formats::testing {
namespace {

enum class FoundBy { Monitor, RecordingView };

struct JudgeCase {
    const char* File;
    FoundBy By;
};

const JudgeCase kCases[] = {
    {"nec32.conf", FoundBy::Monitor},         {"sony12.conf", FoundBy::Monitor},
    {"rc5.conf", FoundBy::Monitor},           {"reverse.conf", FoundBy::Monitor},
    {"sony15.conf", FoundBy::RecordingView},  {"sony20.conf", FoundBy::RecordingView},
};

// A short press: the frame and one repetition. (A capture that ends inside a later frame is
// dropped by the monitor, so longer holds of a fast-repeating remote depend on the timing.)
constexpr std::int64_t kHeldFrames = 2;

std::int64_t Total(const std::vector<std::int32_t>& d) { return engine::testing::TotalMicros(d); }

// The command the receive monitor finds while the key is held.
std::string FoundByMonitor(const std::string& config, const std::vector<std::int32_t>& signal) {
    engine::testing::AirBench bench;
    bench.Engine.ConfigText = config;
    const std::int64_t start = bench.Sim.NowMicros() + 700;
    if (!bench.Sim.PutHeldKey(signal, Total(signal), kHeldFrames, start).Ok) return "(not played)";
    for (const engine::MonitorDecode& d : bench.Monitor(start + Total(signal) * kHeldFrames + 10000)) {
        if (d.Outcome != engine::MonitorOutcome::Decoded) continue;
        const auto found = input::FindReceivedCommand(config, d.Code);
        return found ? found->Command : "(G" + d.Code + " not stored)";
    }
    return "(no code)";
}

// The command the recording view finds for one press.
std::string FoundByRecording(const std::string& config, const std::vector<std::int32_t>& signal) {
    engine::testing::AirBench bench;
    bench.Engine.ConfigText = config;
    if (!bench.Sim.PutSignal(signal, bench.Sim.NowMicros() + 700).Ok) return "(not played)";
    const std::optional<engine::DecodedCommand> d = bench.Record();
    if (!d) return "(nothing recorded)";
    return d->Found ? d->CommandName : "(G" + d->Code + " not stored)";
}

// Every command of the section as zent-send sends it, given to irsimreceive with the
// definition: each comes back as the same button, and only as that one.
void ExpectSentCommandsNamed(ImportBench& bench, const SectionCommands& commands, const std::string& definitionText) {
    const std::filesystem::path definition = bench.Folder.Path() / "exported.conf";
    WriteText(definition, definitionText);
    const std::filesystem::path signal = bench.Folder.Path() / "sent.txt";
    const std::string& section = commands.Section.Name;
    for (const auto& [name, bits] : commands.Commands) {
        const CommandRun sent = RunCommand(std::string("'") + ZENT_SEND_TOOL + "' --config '" +
                                           bench.Folder.ConfigPath().string() + "' '" + section + "&" + name + "'");
        ASSERT_EQ(sent.Status, 0) << sent.Output;
        const sim::ParsedSignal pulses = sim::ParsePulseSpaceText(sent.Output.substr(sent.Output.find("pulse")));
        ASSERT_TRUE(pulses.Ok) << pulses.Error;
        WriteText(signal, "space 100000\n" + sim::PulseSpaceText(pulses.Durations) + "space 100000\n");
        const std::vector<std::string> buttons = IrsimreceiveButtons(definition, signal);
        ASSERT_FALSE(buttons.empty()) << section << "&" << name << " was not recognised";
        for (const std::string& button : buttons) EXPECT_EQ(button, name) << section;
    }
}

// Judged by Debian's LIRC simulator; skipped where it is not installed.
class NeedsLircSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveLircSimulator()) GTEST_SKIP() << "irsimsend/irsimreceive (Debian's lirc) are not installed";
    }
};

class LircJudgeTest : public NeedsLircSimulator, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(LircJudgeTest, IrsimsendSignalsAreFoundAsTheImportedCommands) {
    const JudgeCase& c = GetParam();
    ImportBench bench;
    const ImportRun run = bench.Import(Fixture(c.File), ImportFormat::Lircd);
    ASSERT_TRUE(run.Refusals.empty()) << run.Refusals.front();
    const LircdParse parsed = ParseLircdConf(Fixture(c.File));
    ASSERT_TRUE(parsed.Ok);
    const std::string config = bench.Folder.ReadConfig();
    for (const LircdButton& button : parsed.Remotes.front().Codes) {
        const std::vector<std::int32_t> signal = IrsimsendButton(bench.Folder.Path(), FixturePath(c.File), button.Name);
        ASSERT_FALSE(signal.empty()) << button.Name;
        const std::string found =
            c.By == FoundBy::Monitor ? FoundByMonitor(config, signal) : FoundByRecording(config, signal);
        EXPECT_EQ(found, button.Name) << c.File;
    }
}

// RC6 remotes as LIRC's database has them (mode 0, and the media-centre mceusb): every
// button irsimsend sends is found by the receive monitor as the imported command.
TEST_F(NeedsLircSimulator, Rc6RemotesButtonsAreFoundByTheMonitor) {
    for (const char* file : {"RC2050_01.lircd.conf", "RC11B.lircd.conf"}) {
        ImportBench bench;
        const ImportRun run = bench.Import(Fixture(file), ImportFormat::Lircd);
        ASSERT_TRUE(run.Refusals.empty()) << run.Refusals.front();
        const LircdParse parsed = ParseLircdConf(Fixture(file));
        ASSERT_TRUE(parsed.Ok);
        const std::string config = bench.Folder.ReadConfig();
        int found = 0;
        for (const LircdButton& button : parsed.Remotes.front().Codes) {
            const std::vector<std::int32_t> signal = IrsimsendButton(bench.Folder.Path(), FixturePath(file), button.Name);
            ASSERT_FALSE(signal.empty()) << button.Name;
            const std::string command = FoundByMonitor(config, signal);
            EXPECT_EQ(command, button.Name) << file;
            found += command == button.Name;
        }
        EXPECT_GE(found, 40) << file;
    }
}

// The same RC6 remotes, imported and exported: each command zent-send sends (its toggle
// flipping from press to press) comes back from irsimreceive as its button.
TEST_F(NeedsLircSimulator, Rc6CommandsZentSendsComeBackFromIrsimreceive) {
    for (const char* file : {"RC2050_01.lircd.conf", "RC11B.lircd.conf"}) {
        ImportBench bench;
        ASSERT_TRUE(bench.Import(Fixture(file), ImportFormat::Lircd).Refusals.empty());
        const std::string section = ParseLircdConf(Fixture(file)).Remotes.front().Name;
        const std::optional<SectionCommands> commands = ReadSection(bench.Mod, section);
        ASSERT_TRUE(commands.has_value());
        const LircdExport exported = ExportLircdRemote(bench.Mod, *commands);
        ASSERT_TRUE(exported.Remote.has_value()) << exported.Refusal;
        EXPECT_EQ(exported.Remote->Flags, std::vector<std::string>{"RC6"}) << file;
        ExpectSentCommandsNamed(bench, *commands, FormatLircdConf({*exported.Remote}));
    }
}

TEST_P(LircJudgeTest, ZentSendSignalsComeBackFromIrsimreceiveWithTheExportedFile) {
    const JudgeCase& c = GetParam();
    ImportBench bench;
    ASSERT_TRUE(bench.Import(Fixture(c.File), ImportFormat::Lircd).Refusals.empty());
    const std::string section = ParseLircdConf(Fixture(c.File)).Remotes.front().Name;
    const std::optional<SectionCommands> commands = ReadSection(bench.Mod, section);
    ASSERT_TRUE(commands.has_value());
    const LircdExport exported = ExportLircdRemote(bench.Mod, *commands);
    ASSERT_TRUE(exported.Remote.has_value()) << exported.Refusal;
    ASSERT_TRUE(exported.Remote->RawCodes.empty()) << "exported as raw codes";
    ExpectSentCommandsNamed(bench, *commands, FormatLircdConf({*exported.Remote}));
}


// The sections a configuration already holds, exported: the shipped NEC (repetitions
// without lead-in), SONY (patterns that start with the space) and RC5 (no lead-in), and
// patterns of no lircd.conf kind, which go out as raw codes.
struct SectionCase {
    const char* Config;
    const char* Section;
    bool Raw;
};

class ExportJudgeTest : public NeedsLircSimulator, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(ExportJudgeTest, ZentSendSignalsComeBackFromIrsimreceive) {
    const SectionCase& c = GetParam();
    ImportBench bench(ReadText(c.Config));
    const std::optional<SectionCommands> commands = ReadSection(bench.Mod, c.Section);
    ASSERT_TRUE(commands.has_value());
    const LircdExport exported = ExportLircdRemote(bench.Mod, *commands);
    ASSERT_TRUE(exported.Remote.has_value()) << exported.Refusal;
    EXPECT_EQ(!exported.Remote->RawCodes.empty(), c.Raw);
    ExpectSentCommandsNamed(bench, *commands, FormatLircdConf({*exported.Remote}));
}


const std::string kShipped = std::string(ZENT_DATA_FOLDER) + "/tovrel.cfg";
const std::string kOdd = FixturePath("odd-patterns.cfg");
const SectionCase kSections[] = {
    {kShipped.c_str(), "NEC", false},
    {kShipped.c_str(), "SONY", false},
    {kShipped.c_str(), "RC5", false},
    {kOdd.c_str(), "Doubles", true},
};

INSTANTIATE_TEST_SUITE_P(Sections, ExportJudgeTest, ::testing::ValuesIn(kSections),
                         [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.Section); });

INSTANTIATE_TEST_SUITE_P(Remotes, LircJudgeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<JudgeCase>& info) {
                             std::string name = info.param.File;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace zent::formats::testing
