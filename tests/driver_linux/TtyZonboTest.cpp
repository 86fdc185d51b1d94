// The Zonbo byte exchange over a pseudo-terminal, with a small responder on its far side that
// answers as the Zonbo interface does.
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "TtyBench.h"
#include "zent/engine/PulseText.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::linux_driver {
namespace {

using testing::kPort;
using testing::TtyBench;

// Answers "P" with the zone's code and echoes a zone selection byte with bit 6 cleared.
class ZonboResponder {
public:
    // Member order decides start-up: the thread is built last, so Run() begins with the
    // descriptor, zone, flag and mutex already in place.
    ZonboResponder(int master, std::int32_t zone, bool silent = false)
        : m_master(master), m_zone(zone), m_silent(silent), m_thread([this] { Run(); }) {}
    ~ZonboResponder() {
        // The flag must be set before the join, or Run() would never leave its loop. Its poll
        // waits at most 10 ms, so the join is short.
        m_stop = true;
        m_thread.join();
    }
    std::vector<std::uint8_t> Heard() const {
        std::lock_guard lock(m_mutex);
        return m_heard;
    }
    // What it heard once it has heard `count` bytes (or after a generous wait).
    std::vector<std::uint8_t> HeardAtLeast(std::size_t count) const {
        // At most 1000 rounds of 10 ms, about ten seconds. Each look takes its own locked copy, so
        // the responder is never held up while this sleeps.
        for (int i = 0; i < 1000 && Heard().size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Heard();
    }

private:
    void Run() {
        while (!m_stop) {
            pollfd in{m_master, POLLIN, 0};
            // The 10 ms limit brings the loop back to the stop flag on a quiet line. A timeout, an
            // error or a hang-up without data just goes round again.
            if (poll(&in, 1, 10) <= 0 || (in.revents & POLLIN) == 0) continue;
            std::uint8_t byte = 0;
            if (read(m_master, &byte, 1) != 1) continue;
            {
                // The byte is recorded before any answer is written, so a test that has read the
                // answer finds the byte in Heard() without waiting. The lock covers only the push,
                // not the write.
                std::lock_guard lock(m_mutex);
                m_heard.push_back(byte);
            }
            if (m_silent) continue;
            std::uint8_t answer = 0;
            if (byte == 'P') {
                answer = sim::ZonboZoneAnswer(m_zone);
            } else if ((byte & 0xC0) == 0x40) {
                // Bytes 0x40 to 0x7F come here, and taking off 64 clears bit 6: 0x43 is answered
                // with 0x03. 'P' is 0x50 and lies in the same range, so it has to be tested first.
                answer = static_cast<std::uint8_t>(byte - 64);
            } else {
                // Any other byte is kept in m_heard but gets no answer.
                continue;
            }
            [[maybe_unused]] const ssize_t sent = write(m_master, &answer, 1);
        }
    }

    int m_master;
    std::int32_t m_zone;
    bool m_silent;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::uint8_t> m_heard;
    std::thread m_thread;
};

TEST(TtyPort, OpenSetsThePortUpRawAtTheZonboSpeedIgnoringCarrier) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1) << bench.Kavrin.LastError();
    EXPECT_EQ(bench.Kavrin.PortInUse(), kPort);
    termios settings{};
    // The settings belong to the terminal, not to one descriptor, so what OpenCom set on the port
    // can be read back through the bench's slave descriptor.
    ASSERT_EQ(tcgetattr(bench.Terminal.Slave(), &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), B9600);
    EXPECT_EQ(cfgetispeed(&settings), B9600);
    EXPECT_NE(settings.c_cflag & CLOCAL, 0U) << "never blocks on carrier";
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0U);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0U);
    EXPECT_EQ(settings.c_iflag & (ICRNL | IXON), 0U);
    EXPECT_EQ(settings.c_oflag & OPOST, 0U);
    // With canonical mode off, VMIN 0 lets a read return without any byte, which a bounded wait
    // for an answer relies on.
    EXPECT_EQ(settings.c_cc[VMIN], 0);
}

TEST(TtyZonbo, TheZoneQueryIsAnsweredOverTheDataLines) {
    TtyBench bench;
    ZonboResponder responder(bench.Terminal.Master(), 5);
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    ASSERT_EQ(bench.Kavrin.SetMode(driver::kModeZonbo), 1);
    ASSERT_EQ(bench.Kavrin.SendChr("P"), 1);
    std::string answer(1, '\0');
    ASSERT_NE(bench.Kavrin.ReadChr(answer), 0);
    EXPECT_EQ(answer, "5");
    EXPECT_EQ(bench.Kavrin.CheckZone(static_cast<unsigned char>(answer[0])), 5);
    // Exactly one byte: the query went out once, with nothing before or after it.
    EXPECT_EQ(responder.Heard(), std::vector<std::uint8_t>{'P'});
}

TEST(TtyZonbo, TheEngineSelectsAZoneThroughThePort) {
    TtyBench bench;
    ZonboResponder responder(bench.Terminal.Master(), 0);
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    engine::ZentMod engine(".", bench.Kavrin);
    EXPECT_TRUE(engine.SelectZone(3));
    const auto selection = static_cast<std::uint8_t>(engine::ZoneByte(3, "11"));
    EXPECT_EQ(responder.Heard(), std::vector<std::uint8_t>{selection}) << "echoed at the first try";
}

TEST(TtyZonbo, ASilentInterfaceGivesNoByteAfterTheShortWait) {
    TtyBench bench;
    ZonboResponder responder(bench.Terminal.Master(), 2, /*silent=*/true);
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    // The 'x' is a marker: a failed ReadChr must leave the caller's buffer as it was.
    std::string answer(1, 'x');
    ASSERT_EQ(bench.Kavrin.SendChr("P"), 1);
    EXPECT_EQ(bench.Kavrin.ReadChr(answer), 0);
    EXPECT_EQ(answer, "x");
    engine::ZentMod engine(".", bench.Kavrin);
    EXPECT_FALSE(engine.SelectZone(3));
    // No answer tells the test when the bytes have arrived, so it waits for five: one 'P' and four
    // selection tries from the failed SelectZone.
    EXPECT_EQ(responder.HeardAtLeast(5).size(), 1U + 4U) << "the query, then four tries";
}

TEST(TtyZonbo, AByteWaitingFromBeforeIsNoAnswer) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    const char stale = 'X';
    ASSERT_EQ(write(bench.Terminal.Master(), &stale, 1), 1);
    // The stale byte has to be readable on the port before the query is sent; otherwise it could
    // arrive later and pass for an answer.
    pollfd arrived{bench.Terminal.Slave(), POLLIN, 0};
    ASSERT_EQ(poll(&arrived, 1, 10'000), 1) << "the stale byte reached the port";
    // The responder starts only now, so the one possible source of "7" is the reply to the query
    // below. Reading "7" and not "X" shows that the waiting byte was dropped.
    ZonboResponder responder(bench.Terminal.Master(), 7);
    ASSERT_EQ(bench.Kavrin.SendChr("P"), 1);
    std::string answer(1, '\0');
    ASSERT_NE(bench.Kavrin.ReadChr(answer), 0);
    EXPECT_EQ(answer, "7");
}

TEST(TtyZonbo, WithoutAnOpenPortNothingIsExchanged) {
    TtyBench bench;
    std::string answer(1, 'x');
    EXPECT_EQ(bench.Kavrin.SendChr("P"), 0);
    EXPECT_EQ(bench.Kavrin.ReadChr(answer), 0);
    EXPECT_EQ(answer, "x");
    // The text is taken right after the failed ReadChr and carries that call's name.
    EXPECT_EQ(bench.Kavrin.LastError(), "ReadChr: no serial port is open");
    EXPECT_EQ(bench.Kavrin.SendChr(""), 0);
}

TEST(TtyZonbo, CheckZoneReadsTheAnswerCode) {
    TtyBench bench;
    // No port is opened here: the code is worked out from the character alone. '1' and '8' are the
    // ends of the zone range, '0' gives 0, and '9' and the zero byte give negative results.
    EXPECT_EQ(bench.Kavrin.CheckZone('1'), 1);
    EXPECT_EQ(bench.Kavrin.CheckZone('8'), 8);
    EXPECT_EQ(bench.Kavrin.CheckZone('0'), 0);
    EXPECT_LT(bench.Kavrin.CheckZone('9'), 0);
    EXPECT_LT(bench.Kavrin.CheckZone(0), 0);
}

}  // namespace
}  // namespace zent::linux_driver
