// Pronto hex: its words read and written back, learned and short codes of the three families
// decoded through the recording pipeline, and sections exported as Pronto read in again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ImportBench.h"
#include "zent/engine/SectionReader.h"
#include "zent/formats/ProntoCode.h"
#include "zent/formats/SectionExport.h"

namespace zent::formats::testing {
namespace {

// The line of the list fixture that starts with the name, without the name.
std::string LearnedCode(const std::string& name) {
    // The space added to the name keeps a longer name with the same beginning from matching. The
    // first matching line wins, and a name that is not in the list gives an empty string.
    std::istringstream lines(Fixture("learned.pronto"));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
    return {};
}

TEST(ProntoTest, WordsAreReadAndWrittenBack) {
    const std::string text = "0000 006D 0001 0001 0156 00AB 0015 0E6C";
    // The input mixes blanks, a tab, line ends and lower case. Writing it back must give the even
    // form in text: upper case words with one space between them.
    const ProntoParse parsed = ParseProntoCode(" 0000  006d\n0001 0001 0156 00ab\t0015 0E6C\n");
    ASSERT_TRUE(parsed.Code.has_value()) << parsed.Error;
    EXPECT_EQ(parsed.Code->FrequencyWord, 0x6D);
    // The third and fourth words count burst pairs, one of each here, and a pair is two words. So
    // the first two words after the counts go to Once and the next two to Repeat, still as carrier
    // periods.
    EXPECT_EQ(parsed.Code->Once, (std::vector<std::uint16_t>{0x156, 0xAB}));
    EXPECT_EQ(parsed.Code->Repeat, (std::vector<std::uint16_t>{0x15, 0xE6C}));
    EXPECT_EQ(FormatProntoCode(*parsed.Code), text);
    const std::optional<ProntoSignal> signal = ProntoDurations(*parsed.Code);
    ASSERT_TRUE(signal.has_value());
    // The frequency word counts Pronto clock ticks of about 0.241246 us per carrier period: 0x6D
    // is 109, 109 ticks are 26.296 us, and that is about 38029 Hz.
    EXPECT_NEAR(signal->FrequencyHz, 38029, 1);
    EXPECT_EQ(signal->Once, (std::vector<std::int32_t>{8993, 4497}));  // 342 and 171 periods of 26.296 us
}

TEST(ProntoTest, TextsThatAreNoPronto) {
    // The reasons are matched as parts of the message. The first text announces two pairs, which
    // need four words, and has two. "00001" is refused for its five digits although its value
    // would fit.
    const std::pair<const char*, const char*> cases[] = {
        {"0000 006D 0002 0000 0156 00AB", "announces 2 + 0 burst pairs but holds 2 words"},
        {"0000 006D 0000", "at least 4 words"},
        {"0000 006D 00001 0000", "\"00001\" is not a word of 4 hex digits"},
        {"0000 0000 0001 0000 0010 0010", "the frequency word is 0"},
        {"0000 006D 0000 00G0", "\"00G0\" is not a word"},
    };
    for (const auto& [text, reason] : cases) {
        const ProntoParse parsed = ParseProntoCode(text);
        EXPECT_FALSE(parsed.Code.has_value()) << text;
        EXPECT_NE(parsed.Error.find(reason), std::string::npos) << text << ": " << parsed.Error;
    }
}

TEST(ProntoTest, BurstsLongerThanAnyPauseAreRefusedAndShorterOnesKept) {
    struct Case {
        const char* Why;
        const char* Code;
        const char* Says;  // empty: read
    };
    // A period of clock FFFF lasts about 15810 us, so one burst of FFFF periods is about 1036
    // seconds, over the limit of 10000000 us though it fits in 32 bits. Zero words make no pause,
    // so three such bursts join into about 3108 seconds, more than a signed 32-bit count of
    // microseconds can hold. The sum must therefore be checked before it is narrowed.
    const Case cases[] = {
        {"three bursts of the slowest clock joined by zero words (past 32 bits)",
         "0000 FFFF 0003 0000 FFFF 0000 FFFF 0000 FFFF 0000", "a burst of 3108"},
        {"one burst of the slowest clock", "0000 FFFF 0001 0000 FFFF 0001", "is longer than 10000000 us"},
        {"a pause of 1.7 s at 38 kHz", "0000 006D 0001 0000 0010 FFFF", ""},
    };
    for (const Case& c : cases) {
        const ProntoParse parsed = ParseProntoCode(c.Code);
        // These texts are well formed, so the parse must succeed. The limit belongs to
        // ProntoDurations, which depends on the clock as well as the words.
        ASSERT_TRUE(parsed.Code.has_value()) << c.Why << ": " << parsed.Error;
        std::string why;
        const std::optional<ProntoSignal> signal = ProntoDurations(*parsed.Code, &why);
        if (std::string(c.Says).empty()) {
            ASSERT_TRUE(signal.has_value()) << c.Why << ": " << why;
            EXPECT_EQ(signal->Once.size(), 2u) << c.Why;
            // FFFF periods of 26.296 us are about 1723000 us. The long final pause must come
            // through uncut.
            EXPECT_GT(signal->Once.back(), 1'700'000) << c.Why;
        } else {
            EXPECT_FALSE(signal.has_value()) << c.Why;
            EXPECT_NE(why.find(c.Says), std::string::npos) << c.Why << ": " << why;
        }
    }
}

// Code is a std::string because LearnedCode returns its line by value, and a pointer into that
// temporary would dangle. Bits are written without the "G" that stored codes carry.
struct Decodes {
    const char* Why;
    std::string Code;
    std::int16_t Family;
    std::string Bits;
};

TEST(ProntoTest, CodesOfEveryFamilyDecodeToTheirCodes) {
    // Short codes can be worked out by hand. In the NEC-like one each byte goes least significant
    // bit first: 04 FB 08 F7 gives 00100000 11011111 00010000 11101111. RC5 with device 5 and
    // function 16 is two start bits 11, toggle 0, device 00101 and function 010000. RC6 is start
    // 1, mode 000, trailer 0, device 00000100 and function 00001100.
    const Decodes cases[] = {
        {"learned NEC-like", LearnedCode("NecPower"), 0, "00100000110111110001000011101111"},
        {"learned SONY-like", LearnedCode("SonyPower"), 1, "101010010000"},
        {"learned RC5", LearnedCode("Rc5Standby"), 2, "11000000001100"},
        {"short NEC-like, device 4, subdevice FB, function 8", "900A 006C 0000 0001 04FB 08F7", 0,
         "00100000110111110001000011101111"},
        {"short RC5, device 0, function 12", "5000 0073 0000 0001 0000 000C", 2, "11000000001100"},
        {"short RC5, device 5, function 16", "5000 0073 0000 0001 0005 0010", 2, "11000101010000"},
        // RC6 mode 0, device 4 (DVD), function 12 (power): the code the Philips DVD-724's
        // lircd.conf gives its KEY_POWER.
        {"short RC6, device 4, function 12", "6000 0073 0000 0001 0004 000C", 4, "100000000010000001100"},
        {"one code after a comment line", "# standby\n5000 0073 0000 0001 0000 000C\n", 2, "11000000001100"},
        {"one code after comment lines, over two lines", "# standby\n\n# RC5\n5000 0073 0000\n0001 0000 000C\n", 2,
         "11000000001100"},
    };
    for (const Decodes& c : cases) {
        // An empty code means the name was not found in the list fixture, which would otherwise
        // show up as a puzzling decode failure.
        ASSERT_FALSE(c.Code.empty()) << c.Why;
        EXPECT_EQ(DetectFormat(c.Code), ImportFormat::Pronto) << c.Why;
        SourceOptions options;
        // A code on its own carries no name, so the command takes the one given in the options.
        options.Name = "Key";
        const SourcePlans plans = PlansFromText(c.Code, ImportFormat::Pronto, options, Fixture("library.cfg"));
        // The two assertions stop the test before the plan is dereferenced.
        ASSERT_EQ(plans.Plans.size(), 1u) << c.Why << ": " << plans.Error;
        ASSERT_TRUE(plans.Plans.front().Plan.has_value()) << c.Why << ": " << plans.Plans.front().Refusal;
        const SectionPlan& plan = *plans.Plans.front().Plan;
        EXPECT_EQ(plan.Family, c.Family) << c.Why;
        EXPECT_EQ(plan.Commands, (std::vector<ImportedCommand>{{"Key", c.Bits}})) << c.Why;
    }
}

TEST(ProntoTest, AListGoesIntoTheSectionsOfItsFamiliesMadeFromTheirDefaults) {
    ImportBench bench;
    const ImportRun run = bench.Import(Fixture("learned.pronto"), ImportFormat::Pronto);
    // The message after the assertion is evaluated only when it fails, so front() is never called
    // on an empty list.
    ASSERT_TRUE(run.Refusals.empty()) << run.Refusals.front();
    EXPECT_EQ(bench.Mod.ListProtocols(), (std::vector<std::string>{"NEC", "SONY", "RC5", "Template"}));
    const std::string config = bench.Folder.ReadConfig();
    // A stored code is a "G" followed by the bits.
    EXPECT_EQ(engine::StoredCodeOf(config, "NEC", "NecPower"), "G00100000110111110001000011101111");
    EXPECT_EQ(engine::StoredCodeOf(config, "SONY", "SonyPower"), "G101010010000");
    EXPECT_EQ(engine::StoredCodeOf(config, "RC5", "Rc5Standby"), "G11000000001100");
    EXPECT_EQ(engine::ListCommands(config, "NEC"), std::vector<std::string>{"NecPower"});  // no placeholder
}

TEST(ProntoTest, ACodeGoesIntoTheFirstSectionOfItsKindThatIsThere) {
    ImportBench bench;
    // This leaves a section of the SONY kind under the remote's own name, with no section called
    // SONY needed.
    ASSERT_TRUE(bench.Import(Fixture("sony12.conf"), ImportFormat::Lircd).Refusals.empty());
    SourceOptions options;
    options.Name = "Sleep";
    const ImportRun run = bench.Import("5000 0073 0000 0001 0000 000C", ImportFormat::Pronto, options);
    ASSERT_TRUE(run.Refusals.empty()) << run.Refusals.front();
    // No section of the RC5 kind exists yet, so one is made under the kind's name.
    EXPECT_EQ(run.Outcomes.front().SectionName, "RC5");
    options.Name = "KEY_SLEEP";
    const ImportRun sony = bench.Import(LearnedCode("SonyPower"), ImportFormat::Pronto, options);
    ASSERT_EQ(sony.Refusals.size(), 1u);  // Power of that remote is stored already
    // The clash is found by the code, not by the name, which is new. It also shows that the code
    // was tried against the section made from the lircd remote, since a fresh SONY section would
    // have accepted it.
    EXPECT_EQ(sony.Refusals.front(), "Pronto code: \"KEY_SLEEP\": this command exist as KEY_POWER");
}

TEST(ProntoTest, ANewSectionRenamedPastASectionOfAnotherKindSaysWhichDefaultsItTook) {
    ImportBench bench;
    // The section has the timings of family 1, the SONY kind, but occupies the name NEC. A
    // NEC-like code can neither join it nor take its name.
    engine::ProtocolDefinition sonyNamedNec = FamilyDefaults(1);
    sonyNamedNec.Name = "NEC";
    ASSERT_TRUE(bench.Mod.AddProtocolSection(sonyNamedNec));
    bench.Mod.SaveConfig();
    SourceOptions options;
    options.Name = "Key";
    const ImportRun run = bench.Import("900A 006C 0000 0001 04FB 08F7", ImportFormat::Pronto, options);
    ASSERT_EQ(run.Outcomes.size(), 1u) << run.Refusals.front();
    EXPECT_EQ(run.Outcomes.front().SectionName, "NEC-2");
    const std::vector<std::string>& decisions = run.Outcomes.front().Decisions;
    // The decision must give both names, because "NEC-2" alone does not tell which defaults were
    // used.
    EXPECT_NE(std::find(decisions.begin(), decisions.end(), "new section [NEC-2] from the NEC defaults"), decisions.end())
        << ::testing::PrintToString(decisions);
}

TEST(ProntoTest, RawCodesThatDecodeMakeASectionOfTheirFamilyUnderTheRemotesName) {
    ImportBench bench;
    // The file holds durations instead of codes. They are decoded to bits, and the section is
    // named after the remote, not after the kind.
    const ImportRun run = bench.Import(Fixture("raw-nec.conf"), ImportFormat::Lircd);
    ASSERT_TRUE(run.Refusals.empty()) << run.Refusals.front();
    engine::ProtocolDefinition def;
    ASSERT_NE(bench.Mod.ReadProtocolDefinition("RawTuner", def), 0);
    EXPECT_EQ(def.Gproto, 0);
    EXPECT_EQ(def.SendPls, 550);  // the NEC kind's defaults
    EXPECT_EQ(engine::StoredCodeOf(bench.Mod.ConfigText, "RawTuner", "TUNE_UP"), "G00100000110111110001000011101111");
}

using CommandSet = std::set<std::pair<std::string, std::string>>;

// Each section's commands exported as Pronto lines; the commands themselves in exported.
std::string ExportedList(ImportBench& source, const std::vector<std::string>& sections, CommandSet& exported) {
    std::string list;
    for (const std::string& section : sections) {
        const std::optional<SectionCommands> commands = ReadSection(source.Mod, section);
        // A section that cannot be read gives an empty list, while exported keeps what earlier
        // sections added, so the callers' count or comparison fails.
        if (!commands) return {};
        for (const auto& [name, bits] : commands->Commands) {
            // Each line is a name, a space and the code, the same shape as the learned.pronto
            // list, so the importer can split it.
            list += name + " " + FormatProntoCode(ExportPronto(source.Mod, commands->Section, bits)) + "\n";
            // The pairs do not record their section, because the import may place a command under
            // another section name. Equal pairs from two sections would count once.
            exported.insert({name, bits});
        }
    }
    return list;
}

CommandSet ImportedCommands(const std::string& list) {
    // A fresh bench keeps the source's commands from being mistaken for imported ones.
    ImportBench target;
    const ImportRun run = target.Import(list, ImportFormat::Pronto);
    // ADD_FAILURE reports and carries on. The ASSERT macros return without a value, so they cannot
    // be used in a function that returns a set.
    for (const std::string& refusal : run.Refusals) ADD_FAILURE() << refusal;
    CommandSet imported;
    // Several outcomes may name the same section, and the set absorbs the repeats. The first
    // character is cut so the bits compare with those from ReadSection; substr(1) would throw on
    // an empty code.
    for (const PlanOutcome& o : run.Outcomes)
        for (const std::string& name : engine::ListCommands(target.Mod.ConfigText, o.SectionName))
            imported.insert({name, engine::StoredCodeOf(target.Mod.ConfigText, o.SectionName, name).substr(1)});
    return imported;
}

TEST(ProntoTest, ExportedCommandsImportAsTheSameCommands) {
    ImportBench source;
    for (const char* file : {"nec32.conf", "sony12.conf", "rc5.conf"})
        ASSERT_TRUE(source.Import(Fixture(file), ImportFormat::Lircd).Refusals.empty()) << file;
    CommandSet exported;
    const std::string list = ExportedList(source, {"LivingTV", "SonyTV", "PhilipsTV"}, exported);
    // The count is checked first, because an empty export would equal an empty import and pass.
    // The 13 are five commands of LivingTV and four from each of the other two.
    ASSERT_EQ(exported.size(), 13u);
    EXPECT_EQ(ImportedCommands(list), exported);
}

TEST(ProntoTest, TheShippedSectionsExportAndImportAsTheSameCommands) {
    // Binary mode hands over the file's bytes without translating line ends.
    std::ifstream in(std::string(ZENT_DATA_FOLDER) + "/tovrel.cfg", std::ios::binary);
    std::ostringstream shipped;
    shipped << in.rdbuf();
    ImportBench source(shipped.str());
    CommandSet exported;
    const std::string list = ExportedList(source, {"NEC", "SONY", "RC5"}, exported);
    // As above, the count guards against two empty sets comparing equal.
    ASSERT_EQ(exported.size(), 12u);
    EXPECT_EQ(ImportedCommands(list), exported);
}

}  // namespace
}  // namespace zent::formats::testing
