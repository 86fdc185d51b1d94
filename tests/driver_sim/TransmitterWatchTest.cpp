// The watch on a driver's transmitter, over the simulated interface in virtual time: each
// transmission's window runs from its call to its last mark as the receiver hears it, plus the
// margin; a capture that meets it heard the transmitter, one after it did not.
#include <gtest/gtest.h>

#include "zent/driver/TransmitterWatch.h"
#include "zent/sim/SimKavrin.h"

namespace zent::driver {
namespace {

constexpr std::int32_t kSlot = 500;
// 16 slots (8 ms): the last mark ends with slot 9.
const char* kSlots = "0011100110000000";
constexpr std::int64_t kCalledAt = 1000;
constexpr std::int64_t kSendMicros = 16 * kSlot;
constexpr std::int64_t kLastMarkSlotsEnd = 9 * kSlot;

std::string Pack(const std::string& slots) {
    std::string bytes((slots.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == '1') bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
    }
    return bytes;
}

struct Rig {
    sim::SimKavrin sim;
    TransmitterWatch watch{sim};

    explicit Rig(bool loopback) {
        sim.SetJitterMicros(0);
        sim.SetLoopback(loopback);
        sim.AdvanceMicros(kCalledAt);
    }
    void Send(const char* slots = kSlots) { ASSERT_EQ(watch.IRSend(Pack(slots), 2, kSlot, 0), 1); }
};

TEST(TransmitterWatch, TheWindowEndsWithTheLastMarkTheReceiverHears) {
    struct Case {
        bool Loopback;
        std::int64_t LastMarkEnd;
    };
    // With loopback the simulated interface plays the transmission back as it ends.
    for (const Case c : {Case{true, kCalledAt + kSendMicros + kLastMarkSlotsEnd},
                         Case{false, kCalledAt + kLastMarkSlotsEnd}}) {
        Rig rig(c.Loopback);
        rig.Send();
        const auto window = rig.watch.LatestWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(*window, (AirWindow{kCalledAt, c.LastMarkEnd})) << "loopback " << c.Loopback;
        EXPECT_EQ(window->Until(), c.LastMarkEnd + kEchoMarginMicros);
        if (c.Loopback) {
            EXPECT_TRUE(rig.sim.CarrierAt(c.LastMarkEnd - 1));
            EXPECT_FALSE(rig.sim.CarrierAt(c.LastMarkEnd));
        }
    }
}

TEST(TransmitterWatch, ACaptureThatMeetsTheWindowHeardTheTransmitter) {
    Rig rig(true);
    rig.Send();
    const AirWindow window = *rig.watch.LatestWindow();
    struct Case {
        std::int64_t From;
        std::int64_t Until;
        bool Heard;
    };
    const Case cases[] = {
        {0, kCalledAt - 1, false},                              // over before the call
        {0, kCalledAt, true},                                   // ends as the call begins
        {kCalledAt + 100, kCalledAt + 200, true},               // while it is sent
        {window.LastMarkEnd, window.LastMarkEnd + 8000, true},  // the burst's quiet after it
        {0, window.Until() + 50'000, true},                     // over all of it
        {window.Until(), window.Until() + 1, true},
        {window.Until() + 1, window.Until() + 50'000, false},   // called after the window
    };
    for (const Case& c : cases)
        EXPECT_EQ(rig.watch.HeardOwnTransmission(c.From, c.Until), c.Heard) << c.From << ".." << c.Until;
}

TEST(TransmitterWatch, NothingOnTheAirOpensNoWindow) {
    Rig rig(true);
    EXPECT_EQ(rig.watch.IRSend(Pack(kSlots), 3, kSlot, 0), 0);  // more bytes than given: refused
    EXPECT_EQ(rig.watch.IRSend(std::string(2, '\0'), 2, kSlot, 0), 1);  // no mark at all
    EXPECT_FALSE(rig.watch.LatestWindow());
    EXPECT_FALSE(rig.watch.HeardOwnTransmission(0, rig.sim.NowMicros() + 1'000'000));
}

// The margin covers every capture the driver's own rule makes of the transmission: one called
// as the send returns, while its echo is on the air, or in the quiet after its last mark.
TEST(TransmitterWatch, EveryMonitorCaptureOfTheEchoIsWithinTheWindowAndALaterPressIsNot) {
    // The echo is on the air from 0 to 7 ms after the send returns.
    for (const std::int64_t callAfterSend : {0, 3000, 7000, 7000 + 7900}) {
        Rig rig(true);
        rig.Send("1111111111001100");
        rig.sim.AdvanceMicros(callAfterSend);
        std::string buffer(510, '\0');
        const std::int64_t called = rig.watch.NowMicros();
        ASSERT_EQ(rig.watch.IRMonitor(buffer, 10), 1);
        ASSERT_NE(buffer.find_first_not_of('\0'), std::string::npos) << "missed, called " << callAfterSend;
        EXPECT_TRUE(rig.watch.HeardOwnTransmission(called, rig.watch.NowMicros())) << callAfterSend;
    }
    Rig rig(true);
    rig.Send();
    const std::int64_t pressAt = rig.watch.LatestWindow()->Until() + 100'000;
    ASSERT_TRUE(rig.sim.PutSignal({9000, 4500, 560}, pressAt).Ok);
    rig.sim.AdvanceMicros(pressAt - 1000 - rig.sim.NowMicros());
    std::string buffer(510, '\0');
    const std::int64_t called = rig.watch.NowMicros();
    ASSERT_EQ(rig.watch.IRMonitor(buffer, 10), 1);
    ASSERT_NE(buffer.find_first_not_of('\0'), std::string::npos);
    EXPECT_FALSE(rig.watch.HeardOwnTransmission(called, rig.watch.NowMicros()));
}

}  // namespace
}  // namespace zent::driver
