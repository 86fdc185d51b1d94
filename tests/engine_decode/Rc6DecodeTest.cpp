// RC6 read by both pipelines: mode 0 (16 data bits) and the media-centre mode 6A (32), both
// toggles, seeded, at ProcDelay 0 to 20, exact and with +-20 us of edge jitter: the stored
// code (toggles cleared) in at least 99.5 % of presses per cell, never another code.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "RemoteSignals.h"

namespace zent::engine {
namespace {

using namespace testing;

struct Rc6Case {
    std::string Sent;    // start, mode, trailer, data
    std::string Stored;  // the toggles cleared
};

std::vector<Rc6Case> Rc6Cases(std::size_t dataBits, std::mt19937& random) {
    std::vector<Rc6Case> cases;
    const std::string mode = dataBits == 16 ? "000" : "110";
    for (int i = 0; i < 40; ++i) {
        // Alternates, so half of the presses carry a toggle of 1 that the decoder has to clear.
        const char toggle = i % 2 == 0 ? '0' : '1';
        // Between 1 and dataBits - 1 ones, so the data is never all zeros or all ones.
        std::string data = BitsWithOnes(dataBits, 1 + random() % (dataBits - 1), random);
        std::string stored = "1" + mode + "0" + data;
        // Data starts at index 5, after the start bit, three mode bits and the trailer. The long
        // form has a second toggle at data bit 16, index 21; it is sent as drawn and expected back
        // as 0.
        if (dataBits == 32) stored[5 + 16] = '0';
        cases.push_back({"1" + mode + toggle + data, stored});
    }
    return cases;
}

TEST(Rc6Decode, ModeZeroAndSixAReadTheirStoredCodeInBothPipelines) {
    std::mt19937 random(0x5C6);
    for (std::size_t dataBits : {16u, 32u}) {
        // Built once per length, so all delay and jitter cells read the same presses.
        const std::vector<Rc6Case> cases = Rc6Cases(dataBits, random);
        for (std::int32_t procDelay = 0; procDelay <= 20; procDelay += 5) {
            for (std::int32_t jitter : {0, 20}) {
                int monitorRight = 0, recordingRight = 0, wrong = 0;
                // Fixed by the cell and raised for each press, so a failing press can be repeated
                // exactly.
                std::uint64_t seed = 0xC6000u + static_cast<std::uint64_t>(procDelay * 100 + jitter);
                for (const Rc6Case& c : cases) {
                    // Three frames, 107 ms from start to start.
                    const PressSetup setup{procDelay, jitter, ++seed, 3, 107'000};
                    // One correct capture makes the press right, but each wrong one counts as a
                    // failure. Captures that did not decode count as neither.
                    bool right = false;
                    for (const MonitorDecode& d : MonitorPress(Rc6Signal(c.Sent), setup)) {
                        if (d.Outcome != MonitorOutcome::Decoded) continue;
                        if (d.Code == c.Stored && d.CodingFamily == kFamilyRc6) right = true;
                        else {
                            ++wrong;
                            ADD_FAILURE() << c.Sent << " ProcDelay " << procDelay << " jitter " << jitter
                                          << " read " << d.CodingFamily << " " << d.Code;
                        }
                    }
                    monitorRight += right;
                    const std::optional<DecodedCommand> r = RecordPress(Rc6Signal(c.Sent), setup);
                    if (r && r->Outcome == RecordingOutcome::Decoded) {
                        EXPECT_EQ(r->CodingFamily, kFamilyRc6) << c.Sent;
                        EXPECT_EQ(r->Code, c.Stored) << c.Sent;
                        // The toggle is reported as sent, from the trailer at index 4, although
                        // the code has it cleared.
                        EXPECT_EQ(r->Toggle, std::string(1, c.Sent[4])) << c.Sent;
                        recordingRight += r->Code == c.Stored;
                    }
                }
                const int presses = static_cast<int>(cases.size());
                std::printf("RC6-%zu ProcDelay %d jitter %d: monitor %d/%d, recording %d/%d\n", dataBits, procDelay,
                            jitter, monitorRight, presses, recordingRight, presses);
                // With 40 presses a cell, 99.5 % means all of them: 39 * 1000 is below 40 * 995 =
                // 39800.
                EXPECT_GE(monitorRight * 1000, presses * 995) << dataBits << " bits, ProcDelay " << procDelay;
                EXPECT_GE(recordingRight * 1000, presses * 995) << dataBits << " bits, ProcDelay " << procDelay;
                // Counts monitor captures; a wrong recording already fails at its own checks
                // above.
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

TEST(Rc6Decode, TheFamilyIsShownAsRc6) { EXPECT_STREQ(FamilyName(kFamilyRc6), "RC6"); }

}  // namespace
}  // namespace zent::engine
