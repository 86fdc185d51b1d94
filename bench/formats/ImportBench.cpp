// Importing a lircd.conf remote of 100 buttons into a small configuration: reading the file,
// checking every button's signal against the decoder, the engine's edits and the file's
// atomic write. Also the parts alone: reading and converting without the decoder, and one
// button's signal through the recording pipeline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "zent/engine/ZentMod.h"
#include "zent/formats/CodeImport.h"
#include "zent/formats/ImportSources.h"
#include "zent/formats/LircdToSection.h"
#include "zent/formats/SignalReading.h"
#include "zent/sim/SimKavrin.h"

namespace {

constexpr int kButtons = 100;

// PROCDELAY is 10 here, the same number the last benchmark passes to ReadSignal next to this text.
// The CRLF line ends reach the disk unchanged because the file is opened in binary mode.
const std::string kLibrary =
    "[General]\r\nCOMPORT= 1\r\nPROTOCOL= 0\r\nPROCDELAY= 10\r\nITYPE= 0\r\nBEEPON= 0\r\nZONBO= 0\r\n\r\n"
    "[Template]\r\n# Template for new protocols\r\nGPROTO=3\r\nSENDPLS=550\r\nREPEAT=50\r\n"
    "BITG= 111111111111111100000000\r\nBIT0= 10\r\nBIT1= 1000\r\nGREPEAT=1\r\n\r\nG10,EMPTY\r\n\r\n[END]\r\n";

// An NEC-like remote: 16 bits of pre_data, each button's 8 bits and their complement. (A code
// whose first 24 bits hold 12 ones or more has no usable timing for the recording view.)
std::string HundredButtonRemote() {
    std::string text = "begin remote\n  name BigRemote\n  bits 16\n  flags SPACE_ENC|CONST_LENGTH\n"
                       "  header 9000 4500\n  one 560 1690\n  zero 560 560\n  ptrail 560\n"
                       "  repeat 9000 2250\n  pre_data_bits 16\n  pre_data 0x0001\n  gap 108000\n"
                       "  begin codes\n";
    // The shift binds tighter than the or, so the button number fills the high byte and its
    // complement the low one: button 5 gives 1280 | 250 = 1530 (0x05FA), written in decimal.
    // Numbers up to 99 hold at most six ones, which with the single one of pre_data makes seven in
    // the first 24 bits, under the limit of twelve.
    for (int i = 0; i < kButtons; ++i)
        text += "    KEY_" + std::to_string(i) + " " + std::to_string(i << 8 | (~i & 0xFF)) + "\n";
    return text + "  end codes\nend remote\n";
}

class Folder {
public:
    Folder() {
        // mkdtemp writes the final name over the six X's, so the pattern has to be a writable
        // string, and it becomes the path only on success.
        std::string pattern = (std::filesystem::temp_directory_path() / "zent-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~Folder() {
        // With an error_code, a failed removal is reported there instead of being thrown out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void ImportHundredButtonRemote(benchmark::State& state) {
    const std::string remote = HundredButtonRemote();
    Folder folder;
    zent::sim::SimKavrin driver;
    std::size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts from the small library again, not from the file the pass before it
        // saved. The temporary stream is closed at the end of this statement, so the write is over
        // before the clock resumes.
        std::ofstream(folder.Path() / "tovrel.cfg", std::ios::binary) << kLibrary;
        state.ResumeTiming();
        zent::engine::ZentMod mod(folder.Path(), driver);
        mod.LoadConfig();
        mod.ReadGeneralSettings();
        const zent::formats::SourcePlans read = zent::formats::PlansFromText(
            remote, zent::formats::ImportFormat::Lircd, {std::nullopt, mod.Settings.ProcDelay}, mod.ConfigText);
        // A run that imports nothing must not pass for a fast one. The reason shown is the Error
        // of the whole text when no plan came back, otherwise the first plan's own Refusal.
        if (read.Plans.size() != 1 || !read.Plans.front().Plan) {
            state.SkipWithError(read.Plans.empty() ? read.Error.c_str() : read.Plans.front().Refusal.c_str());
            return;
        }
        const auto outcomes = zent::formats::ApplyPlans(mod, {*read.Plans.front().Plan}, zent::formats::ClashRule::Refuse);
        if (!outcomes.front().Written) {
            state.SkipWithError(outcomes.front().Refusal.c_str());
            return;
        }
        mod.SaveConfig();
        written = mod.ConfigText.size();
    }
    state.counters["file_chars"] = static_cast<double>(written);
}
BENCHMARK(ImportHundredButtonRemote)->Unit(benchmark::kMillisecond);

void ConvertWithoutDecoder(benchmark::State& state) {
    const std::string remote = HundredButtonRemote();
    for (auto _ : state) {
        const zent::formats::LircdParse parsed = zent::formats::ParseLircdConf(remote);
        benchmark::DoNotOptimize(zent::formats::ConvertLircdRemote(parsed.Remotes.front()));
    }
}
BENCHMARK(ConvertWithoutDecoder)->Unit(benchmark::kMicrosecond);

void OneButtonThroughTheRecordingPipeline(benchmark::State& state) {
    // The remote is copied out of the parse result, which is gone after this statement.
    const zent::formats::LircdRemote remote = zent::formats::ParseLircdConf(HundredButtonRemote()).Remotes.front();
    const std::vector<std::int32_t> signal = zent::formats::LircdButtonSignal(remote, remote.Codes.front().Code);
    for (auto _ : state) benchmark::DoNotOptimize(zent::formats::ReadSignal(signal, 10, kLibrary));
}
BENCHMARK(OneButtonThroughTheRecordingPipeline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
