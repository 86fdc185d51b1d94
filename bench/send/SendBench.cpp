// Sending a command stored in the last protocol section of a configuration text of the full
// 32 767 characters, up to the driver call, and the searches that dominate it.
#include <benchmark/benchmark.h>

#include <string>

#include "zent/driver/Kavrin.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/ZentMod.h"

namespace {

// A driver that accepts every call and does nothing, so only the engine is measured.
class IdleKavrin : public zent::driver::Kavrin {
public:
    std::int32_t OpenCom(std::int32_t) override { return 1; }
    std::int32_t JustOpenCom(std::int32_t) override { return 1; }
    std::int32_t CloseCom() override { return 1; }
    std::int32_t SetMode(std::int32_t) override { return 1; }
    std::int32_t SendChr(const std::string&) override { return 1; }
    std::int32_t ReadChr(std::string&) override { return 0; }
    std::int32_t CheckZone(std::int32_t) override { return 0; }
    std::int32_t IRSend(const std::string& bytes, std::int32_t, std::int32_t,
                        std::int32_t) override {
        benchmark::DoNotOptimize(bytes.data());
        return 1;
    }
    std::int16_t IRRecord(std::string&, std::int32_t, std::int32_t) override { return 0; }
    std::int16_t IRRecordN(std::string&, std::int32_t, std::int32_t) override { return 0; }
    std::int32_t IRMonitor(std::string&, std::int32_t) override { return 0; }
    std::int32_t IRMonitorN(std::string&, std::int32_t) override { return 0; }
    std::int32_t RTS(std::int32_t) override { return 1; }
    std::int32_t TXD(std::int32_t) override { return 1; }
    std::int32_t DTR(std::int32_t) override { return 1; }
    std::int32_t DCD() override { return 1; }
    std::int32_t uDelay(std::int32_t) override { return 1; }
    std::int32_t SpeakBeep(std::int32_t, std::int32_t) override { return 1; }
};

std::string Section(const std::string& name, int commands) {
    std::string s = "[" + name + "]\r\n# filler protocol\r\nGPROTO=1\r\nSENDPLS=550\r\nREPEAT=40\r\n"
                    "BITG= 1111\r\nBIT0= 01\r\nBIT1= 011\r\nGREPEAT=40\r\n\r\n";
    for (int i = 0; i < commands; ++i) {
        s += "G1010100100" + std::to_string(i % 10) + "0,Key" + std::to_string(i) + "\r\n";
    }
    return s + "\r\n";
}

// [General], filler sections, the last section LAST with the command Target, [Template] and
// [END]: exactly 32 767 characters.
std::string FullConfig() {
    const std::string head =
        "[General]\r\nCOMPORT= 1\r\nPROTOCOL= 0\r\nPROCDELAY= 10\r\nITYPE= 0\r\nBEEPON= 0\r\n"
        "ZONBO= 0\r\n\r\n";
    const std::string tail = Section("LAST", 20) + "G101010010000,Target\r\n\r\n" +
                             Section("Template", 1) + "[END]\r\n";
    std::string body;
    for (int n = 0; head.size() + body.size() + tail.size() + 400 < zent::engine::kLastPosition; ++n) {
        body += Section("FILL" + std::to_string(n), 8);
    }
    const std::size_t missing = zent::engine::kLastPosition - head.size() - body.size() - tail.size();
    // Pad with a long description so the total is exact.
    body += "[PAD]\r\n# " + std::string(missing - 11, 'p') + "\r\n";
    return head + body + tail;
}

struct Engine {
    IdleKavrin driver;
    zent::engine::ZentMod mod{"/nonexistent", driver};
    Engine() {
        mod.ConfigText = FullConfig();
        mod.ReadGeneralSettings();
        mod.SplitCommandReference("LAST&Target");
    }
};

void BM_SendCommand(benchmark::State& state) {
    Engine engine;
    if (engine.mod.ConfigText.size() != static_cast<std::size_t>(zent::engine::kLastPosition) ||
        engine.mod.SendCommand().find("successfully") == std::string::npos) {
        state.SkipWithError("the configuration does not send");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.mod.SendCommand());
}
BENCHMARK(BM_SendCommand)->Unit(benchmark::kMicrosecond);

void BM_FindAfterCommandInLastSection(benchmark::State& state) {
    const std::string text = FullConfig();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zent::engine::FindAfter(",Target", text, 1));
    }
}
BENCHMARK(BM_FindAfterCommandInLastSection)->Unit(benchmark::kMicrosecond);

void BM_FindAfterMissingNeedle(benchmark::State& state) {
    const std::string text = FullConfig();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zent::engine::FindAfter("[NOSUCH]", text, 1));
    }
}
BENCHMARK(BM_FindAfterMissingNeedle)->Unit(benchmark::kMicrosecond);

void BM_LookupCodeInLastSection(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) benchmark::DoNotOptimize(engine.mod.LookupCode("101010010000"));
}
BENCHMARK(BM_LookupCodeInLastSection)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
