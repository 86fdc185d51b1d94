// A driver that accepts every call and does nothing, so that a benchmark measures only the
// work up to the driver call.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "zent/driver/Kavrin.h"

namespace zent::bench {

// Control calls and sends answer 1, reads and captures answer 0. The send benchmarks look for
// "successfully" in the engine's status with this driver underneath, so changing what IRSend
// returns can make them skip with an error.
class IdleKavrin : public zent::driver::Kavrin {
public:
    std::int32_t OpenCom(std::int32_t) override { return 1; }
    std::int32_t JustOpenCom(std::int32_t) override { return 1; }
    std::int32_t CloseCom() override { return 1; }
    std::int32_t SetMode(std::int32_t) override { return 1; }
    std::int32_t SendChr(const std::string&) override { return 1; }
    // The caller's string is left as it was, and the 0 goes with that; the record and monitor
    // calls below behave the same way.
    std::int32_t ReadChr(std::string&) override { return 0; }
    std::int32_t CheckZone(std::int32_t) override { return 0; }
    std::int32_t IRSend(const std::string& bytes, std::int32_t, std::int32_t,
                        std::int32_t) override {
        // The pulse bytes are otherwise unused here. Marking the pointer as used keeps the
        // compiler from treating the work of preparing them as dead.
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

}  // namespace zent::bench
