// What a use of the configuration costs for noticing that another writer changed tovrel.cfg:
// the check at every monitor tick with a decode, every fired event and every page. The
// receive monitor's tick is 2 ms; the check should stay far under 1 % of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace {

namespace fs = std::filesystem;

// The default file in a folder of its own.
class Folder {
public:
    Folder() : m_path(fs::temp_directory_path() / ("zent-bench-config-" + std::to_string(::getpid()))) {
        fs::create_directories(m_path);
        fs::copy_file(fs::path(ZENT_DATA_DIR) / "tovrel.cfg", m_path / "tovrel.cfg",
                      fs::copy_options::overwrite_existing);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// The file as it stays: one look at its identity.
void BM_FreshnessCheckOfAnUnchangedFile(benchmark::State& state) {
    Folder folder;
    zent::sim::SimKavrin driver;
    zent::engine::ZentMod engine(folder.Path(), driver);
    engine.LoadConfig();
    for (auto _ : state) benchmark::DoNotOptimize(engine.RefreshConfig());
}
BENCHMARK(BM_FreshnessCheckOfAnUnchangedFile);

// The file replaced by the other copy before each use: the check and the re-read.
void BM_ReReadAfterTheOtherCopySaved(benchmark::State& state) {
    Folder folder;
    zent::sim::SimKavrin driver;
    zent::engine::ZentMod engine(folder.Path(), driver);
    zent::engine::ZentMod other(folder.Path(), driver);
    engine.LoadConfig();
    other.LoadConfig();
    bool beep = false;
    for (auto _ : state) {
        state.PauseTiming();
        other.SetBeepOn(beep = !beep);
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine.RefreshConfig());
    }
}
BENCHMARK(BM_ReReadAfterTheOtherCopySaved);

}  // namespace

BENCHMARK_MAIN();
