// What the input control reports of every decoded code: known or not, and a repeat counter
// that runs while the same code keeps coming without a gap longer than the hold gap.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "zent/input/CommandReport.h"

namespace zent::input {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Recorder : public host::IReceivedCommandSink {
public:
    std::vector<host::ReceivedCommand> Seen;
    bool Throw = false;
    // What IsEcho answers: a capture called before this instant heard the host's transmitter.
    std::int64_t TransmittingUntil = 0;
    bool ThrowOnEcho = false;
    bool IsEcho(const host::CaptureSpan& heard) override {
        if (ThrowOnEcho) throw std::runtime_error("the host cannot tell");
        return heard.CalledMicros < TransmittingUntil;
    }
    void CommandReceived(const host::ReceivedCommand& command) override {
        Seen.push_back(command);
        if (Throw) throw std::runtime_error("the host's own trouble");
    }
};

struct Decode {
    Clock::duration At;  // after the first
    const char* Bits;
    std::uint32_t Repeat;
};

TEST(CommandReport, RepeatsCountWhileTheSameCodeComesWithinTheHoldGap) {
    const std::vector<std::vector<Decode>> cases{
        // held: 0, 1, 2, ...
        {{0ms, "1010", 0}, {300ms, "1010", 1}, {600ms, "1010", 2}, {900ms, "1010", 3}},
        // a gap just over the hold gap starts a new press
        {{0ms, "1010", 0}, {kHoldGap + 1ms, "1010", 0}, {kHoldGap * 2, "1010", 1}},
        // exactly the hold gap still holds
        {{0ms, "1010", 0}, {kHoldGap, "1010", 1}},
        // another key is its own press; a stray decode between two of a held key ends nothing
        {{0ms, "1010", 0}, {200ms, "0110", 0}, {400ms, "1010", 1}, {600ms, "0110", 1}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        Recorder sink;
        const Clock::time_point start{};
        Clock::time_point now = start;
        CommandReport report(&sink, [&now] { return now; });
        for (const Decode& decode : cases[c]) {
            now = start + decode.At;
            report.Decoded(decode.Bits, 1, nullptr);
        }
        ASSERT_EQ(sink.Seen.size(), cases[c].size());
        for (std::size_t i = 0; i < cases[c].size(); ++i) {
            EXPECT_EQ(sink.Seen[i].Repeat, cases[c][i].Repeat) << "case " << c << " decode " << i;
            EXPECT_EQ(sink.Seen[i].Time, start + cases[c][i].At);
        }
    }
}

TEST(CommandReport, AStoredCommandIsNamedAndAnUnknownOneCarriesOnlyItsCode) {
    Recorder sink;
    CommandReport report(&sink);
    const ReceivedCommand stored{"SONY", "Power"};
    report.Decoded("101010010000", 1, &stored);
    report.Decoded("0110", 99, nullptr);
    ASSERT_EQ(sink.Seen.size(), 2u);
    EXPECT_TRUE(sink.Seen[0].Known);
    EXPECT_EQ(sink.Seen[0].Protocol, "SONY");
    EXPECT_EQ(sink.Seen[0].Command, "Power");
    EXPECT_EQ(sink.Seen[0].Code, "G101010010000");
    EXPECT_EQ(sink.Seen[0].Family, 1);
    EXPECT_FALSE(sink.Seen[1].Known);
    EXPECT_TRUE(sink.Seen[1].Protocol.empty());
    EXPECT_EQ(sink.Seen[1].Code, "G0110");
    EXPECT_EQ(sink.Seen[1].Family, 99);
}

TEST(CommandReport, WithoutASinkOrACodeNothingIsReportedAndASinkThatThrowsStopsNothing) {
    CommandReport none(nullptr);
    EXPECT_NO_THROW(none.Decoded("1010", 1, nullptr));

    Recorder sink;
    sink.Throw = true;
    CommandReport report(&sink);
    report.Decoded("", 1, nullptr);
    EXPECT_TRUE(sink.Seen.empty());
    EXPECT_NO_THROW(report.Decoded("1010", 1, nullptr));
    EXPECT_NO_THROW(report.Decoded("1010", 1, nullptr));
    ASSERT_EQ(sink.Seen.size(), 2u);
    EXPECT_EQ(sink.Seen[1].Repeat, 1u);
}

// The host's own transmission heard back is marked, and its decodes do not run into a press
// of the same key: a press after the echoes starts at 0.
TEST(CommandReport, EchoesAreMarkedAndCountTheirRepeatsApartFromThePresses) {
    struct Heard {
        Clock::duration At;
        bool Echo;
        std::uint32_t Repeat;
    };
    const Heard heard[] = {{0ms, true, 0}, {200ms, true, 1}, {300ms, false, 0},
                           {500ms, false, 1}, {600ms, true, 2}};
    Recorder sink;
    const Clock::time_point start{};
    Clock::time_point now = start;
    CommandReport report(&sink, [&now] { return now; });
    for (const Heard& h : heard) {
        now = start + h.At;
        const std::int64_t called = std::chrono::duration_cast<std::chrono::microseconds>(h.At).count();
        sink.TransmittingUntil = h.Echo ? called + 1 : called;
        EXPECT_EQ(report.Decoded("1010", 1, nullptr, {called, called + 1000}), h.Echo);
    }
    ASSERT_EQ(sink.Seen.size(), std::size(heard));
    for (std::size_t i = 0; i < std::size(heard); ++i) {
        EXPECT_EQ(sink.Seen[i].Echo, heard[i].Echo) << "decode " << i;
        EXPECT_EQ(sink.Seen[i].Repeat, heard[i].Repeat) << "decode " << i;
        EXPECT_EQ(sink.Seen[i].Heard.EndMicros - sink.Seen[i].Heard.CalledMicros, 1000);
    }

    // A host that cannot tell: the command is a press, reported all the same.
    Recorder unsure;
    unsure.ThrowOnEcho = true;
    CommandReport unsureReport(&unsure);
    EXPECT_FALSE(unsureReport.Decoded("1010", 1, nullptr));
    ASSERT_EQ(unsure.Seen.size(), 1u);
    EXPECT_FALSE(unsure.Seen[0].Echo);
}

}  // namespace
}  // namespace zent::input
