// The real-hardware driver: turning edges into samples, and how well IRSend meets its slot
// deadlines on this machine (a pseudo-terminal stands in for the line; its break calls are
// the kernel's own, TxD line).
#include <benchmark/benchmark.h>
#include <linux/lirc.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zent/engine/PulseText.h"
#include "zent/linux/common/EdgeSampling.h"
#include "zent/linux/common/Mode2.h"
#include "zent/linux/tty/TtyKavrin.h"

namespace {

using namespace zent::linux_driver;

// Microseconds per sample. A recording of 1000 bytes holds 8000 samples of one bit, so it spans
// 8000 * 55 = 440 000 us, the window the mode2 benchmark cuts from its timeline.
constexpr double kPeriod = 55.0;  // ProcDelay 10
constexpr std::size_t kRecordingBytes = 1000;

// A 32-bit pulse-distance frame at 550 us slots: leader, bits, trailing mark.
std::string NecSlots() {
    // The leader is 16 * 550 = 8800 us of mark and 4400 us of space. A one takes four slots and a
    // zero two; with 16 of each the frame has 24 + 64 + 32 + 1 = 121 slots. The closing mark is
    // what ends the last bit's space.
    std::string slots = std::string(16, '1') + std::string(8, '0');
    const std::string bits = "00000000111111110001000011101111";
    for (char b : bits) slots += b == '1' ? "1000" : "10";
    return slots + "1";
}

std::vector<std::int32_t> HeldNecDurations() {
    std::vector<std::int32_t> frame;
    const std::string slots = NecSlots();
    std::size_t run = 0;
    // Each run of equal slots becomes one duration, and the last run, which has no different slot
    // after it, ends at the string's size. The frame gives 67 durations, starting and ending with
    // a mark.
    for (std::size_t i = 0; i < slots.size(); i = run) {
        run = slots.find_first_not_of(slots[i], i);
        if (run == std::string::npos) run = slots.size();
        frame.push_back(static_cast<std::int32_t>((run - i) * 550));
    }
    std::vector<std::int32_t> held;
    for (int i = 0; i < 10; ++i) {
        // Gaps go only between frames, so marks stay at even indexes and spaces at odd ones
        // throughout the 679 durations. The whole press lasts 1 025 500 us, longer than one
        // recording.
        if (i > 0) held.push_back(40'000);
        held.insert(held.end(), frame.begin(), frame.end());
    }
    return held;
}

void BM_EdgesToSamples(benchmark::State& state) {
    const EdgeTrace trace = EdgesOfDurations(HeldNecDurations(), 0);
    std::string buffer(kRecordingBytes, '\0');
    for (auto _ : state) {
        SampleEdges(trace, 0, kPeriod, buffer.size(), buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Items are samples here, 8000 a pass, but words in the mode2 benchmark, so the two rates do
    // not compare directly.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRecordingBytes * 8));
    state.counters["edges"] = static_cast<double>(trace.Edges.size());
}
BENCHMARK(BM_EdgesToSamples);

void BM_Mode2WordsToSamples(benchmark::State& state) {
    std::vector<std::uint32_t> words;
    const std::vector<std::int32_t> durations = HeldNecDurations();
    for (std::size_t i = 0; i < durations.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(durations[i]);
        // The macros put the kind of word above a 24-bit duration; the longest value here, 40 000,
        // fits easily.
        words.push_back(i % 2 == 0 ? LIRC_PULSE(v) : LIRC_SPACE(v));
    }
    std::string buffer(kRecordingBytes, '\0');
    for (auto _ : state) {
        // A new timeline for each pass keeps the words of earlier passes out of it, and puts the
        // cost of Add into the measured time.
        Mode2Timeline timeline;
        timeline.Add(words, 1'000'000);
        const std::int64_t start = *timeline.FirstPulseFrom(0);
        SampleEdges(timeline.Between(start, start + 440'000), static_cast<double>(start), kPeriod,
                    buffer.size(), buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
}
BENCHMARK(BM_Mode2WordsToSamples);

// One NEC frame per iteration on the TxD line of a pseudo-terminal; the counters are the
// switches' lateness against their deadlines, over all iterations. Arg: microseconds of each
// wait spent reading the clock instead of sleeping.
void BM_IRSendSlotTiming(benchmark::State& state) {
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("openpty failed");
        return;
    }
    TtyOptions options;
    options.SpinMicros = state.range(0);
    TtyKavrin kavrin(PortMap{{{1, name}}}, options);
    if (kavrin.OpenCom(1) != 1) {
        state.SkipWithError(kavrin.LastError().c_str());
        return;
    }
    const std::string bytes = zent::engine::PackPulses(NecSlots());
    double totalLate = 0;
    std::int64_t switches = 0;
    std::int64_t worst = 0;
    std::vector<double> means;
    for (auto _ : state) {
        if (kavrin.IRSend(bytes, static_cast<std::int32_t>(bytes.size()), 550, 1) != 1) {
            state.SkipWithError(kavrin.LastError().c_str());
            // Leaving the loop rather than the function still closes the port and both descriptors
            // below.
            break;
        }
        const SendTiming t = kavrin.LastSendTiming();
        // Mean times count gives back the frame's summed lateness, so the final mean weighs every
        // switch equally: means of 10 over two switches and 40 over one give 60 / 3 = 20, not 25.
        totalLate += t.MeanLateMicros * static_cast<double>(t.Switches);
        switches += t.Switches;
        worst = std::max(worst, t.WorstLateMicros);
        means.push_back(t.MeanLateMicros);
    }
    kavrin.CloseCom();
    close(master);
    close(slave);
    // Past this point at least one frame was recorded, so neither the division nor means.back()
    // meets an empty run.
    if (switches == 0) return;
    std::sort(means.begin(), means.end());
    state.counters["mean_late_us"] = totalLate / static_cast<double>(switches);
    state.counters["worst_late_us"] = static_cast<double>(worst);
    // After the sort the last entry is the highest average of a single frame, whereas
    // worst_late_us is a single switch.
    state.counters["worst_frame_mean_us"] = means.back();
    state.counters["switches"] = static_cast<double>(switches);
}
BENCHMARK(BM_IRSendSlotTiming)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
