// Codes of each of the three families, seeded, at every ProcDelay from 0 to 20, exact and with
// edge jitter of +-20 and +-60 us: the receive monitor never reads one as a code of another
// family (such a code could raise a stored command of another remote). Each family's rate of
// codes read at all is printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "RemoteSignals.h"

namespace zent::engine {
namespace {

using namespace testing;

struct FamilyCodes {
    const char* Name;
    std::int16_t Family;
    std::size_t Bits;
    Durations (*Frame)(const std::string&);
    std::int64_t FrameCount;
    std::int64_t IntervalMicros;
};

Durations Nec(const std::string& bits) { return NecFrame(bits); }

const FamilyCodes kFamilies[] = {
    {"NEC", kFamilyPulseDistance, 32, Nec, 1, 0},
    {"SONY", kFamilyPulseWidth, 12, SonyFrame, 3, 45'000},
    {"RC5", kFamilyBiphase, 14, Rc5Frame, 3, 114'000},
};

constexpr int kCodesPerFamily = 12;

TEST(CrossFamily, NoFrameIsReadAsACodeOfAnotherFamily) {
    for (const FamilyCodes& f : kFamilies) {
        std::mt19937 random(static_cast<unsigned>(f.Bits) * 31u);
        for (std::int32_t jitter : {0, 20, 60}) {
            int presses = 0, read = 0, misread = 0;
            for (std::int32_t procDelay = 0; procDelay <= 20; ++procDelay) {
                for (int i = 0; i < kCodesPerFamily; ++i) {
                    std::string bits = BitsWithOnes(f.Bits, 1 + random() % (f.Bits - 1), random);
                    if (f.Family == kFamilyBiphase) bits[0] = '1';  // the start bit
                    const PressSetup setup{procDelay, jitter, 0xC0DEu + static_cast<std::uint64_t>(presses), f.FrameCount,
                                           f.IntervalMicros};
                    bool anyRead = false;
                    for (const MonitorDecode& d : MonitorPress(f.Frame(bits), setup)) {
                        if (d.Outcome != MonitorOutcome::Decoded) continue;
                        anyRead = true;
                        if (d.CodingFamily != f.Family) {
                            ++misread;
                            ADD_FAILURE() << f.Name << " " << bits << " ProcDelay " << procDelay << " jitter " << jitter
                                          << " read as family " << d.CodingFamily << " code " << d.Code;
                        }
                    }
                    ++presses;
                    read += anyRead;
                }
            }
            std::printf("%s jitter %d: %d of %d presses read, %d read as another family\n", f.Name, jitter, read,
                        presses, misread);
        }
    }
}

}  // namespace
}  // namespace zent::engine
