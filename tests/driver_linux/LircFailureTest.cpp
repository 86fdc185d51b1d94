// A kernel infrared device that is missing, is no infrared device, or goes away during a
// capture: a clear reason and no hang.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>

#include "LircBench.h"
#include "TtyBench.h"
#include "zent/linux/LinuxDriver.h"

namespace zent::linux_driver {
namespace {

using testing::LircBench;

std::string OpenFailure(const std::string& path) {
    try {
        LircKavrin::Open(path);
    } catch (const DriverUnavailable& e) {
        return e.what();
    }
    return "opened";
}

TEST(LircUnusableDevice, OpeningSaysWhy) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zent-not-lirc-" + std::to_string(::getpid()));
    std::ofstream(file) << "plain text\n";
    EXPECT_EQ(OpenFailure("/nonexistent/lirc9"), "cannot open /nonexistent/lirc9: No such file or directory");
    EXPECT_EQ(OpenFailure("/dev/null"), "/dev/null is not an infrared device: Inappropriate ioctl for device");
    EXPECT_EQ(OpenFailure(file.string()),
              file.string() + " is not an infrared device: Inappropriate ioctl for device");
    std::filesystem::remove(file);
}

TEST(LircUnusableDevice, TheFactoryThrowsForAMissingDeviceAndNotForTheSerialBackEnd) {
    DriverChoice lirc{DriverChoice::Backend::Lirc, "/nonexistent/lirc9"};
    EXPECT_THROW(MakeLinuxDriver(lirc), DriverUnavailable);
    const std::unique_ptr<LinuxKavrin> tty = MakeLinuxDriver(DriverChoice{});
    ASSERT_NE(tty, nullptr);
    EXPECT_NE(dynamic_cast<TtyKavrin*>(tty.get()), nullptr);
}

TEST(LircUnusableDevice, ADeviceThatNeitherReceivesNorSendsPulsesIsRefused) {
    try {
        LircBench bench(LIRC_CAN_REC_MODE2 << 1);
        FAIL() << "accepted";
    } catch (const DriverUnavailable& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string(testing::kDeviceName) + " neither receives pulse durations nor sends them");
    }
}

LircOptions Patient() {
    LircOptions options;
    options.RecordTimeoutMicros = 600'000'000;
    options.QuietMicros = 600'000'000;
    return options;
}

TEST(LircVanishingDevice, ARecordWaitingForAPulseStopsWhenTheDeviceGoes) {
    LircBench bench(testing::kFullFeatures, Patient());
    auto record = std::async(std::launch::async, [&bench] {
        std::string buffer(1000, '\0');
        return bench.Kavrin->IRRecord(buffer, 10, 1000);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    bench.CloseFarEnd();
    ASSERT_TRUE(testing::CameBack(record)) << "the capture hung";
    EXPECT_EQ(record.get(), 0);
    EXPECT_EQ(bench.Kavrin->LastError(), std::string("the infrared device ") + testing::kDeviceName + " went away");
    std::string capture(510, '\0');
    EXPECT_EQ(bench.Kavrin->IRMonitor(capture, 10), 0) << "and stays gone";
    EXPECT_EQ(bench.Kavrin->DCD(), 1);
}

TEST(LircVanishingDevice, AMonitorUnderWayStopsWhenTheDeviceGoes) {
    LircBench bench(testing::kFullFeatures, Patient());
    // A burst that does not end while the capture runs: pulses reported ahead of time, never
    // a quiet to end on.
    bench.Write({LIRC_SPACE(LIRC_VALUE_MASK), LIRC_PULSE(1000)});
    auto monitor = std::async(std::launch::async, [&bench] {
        std::string buffer(driver::kLargestCaptureBytes, '\0');
        return bench.Kavrin->IRMonitor(buffer, driver::kLargestProcDelay);
    });
    for (int i = 0; i < 50; ++i) {
        bench.Write({LIRC_SPACE(1000), LIRC_PULSE(1000)});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bench.CloseFarEnd();
    ASSERT_TRUE(testing::CameBack(monitor)) << "the capture hung";
    EXPECT_EQ(monitor.get(), 0);
    EXPECT_NE(bench.Kavrin->LastError().find("went away"), std::string::npos);
}

// Nobody reads the stand-in device, so it fills up. The host's UI thread comes to IRSend with
// errno left at EAGAIN by whatever read an empty non-blocking descriptor last (its event
// loop does that all the time).
TEST(LircVanishingDevice, ASendToADeviceThatTakesNoMoreEndsWithTheReason) {
    LircOptions options;
    options.WriteTimeoutMs = 100;
    LircBench bench(testing::kFullFeatures, options);
    auto send = std::async(std::launch::async, [&bench] {
        errno = EAGAIN;
        const std::string slots(20'000, '\xAA');  // 160 000 one-slot marks and spaces
        return bench.Kavrin->IRSend(slots, static_cast<std::int32_t>(slots.size()), 1, 0);
    });
    ASSERT_TRUE(testing::CameBack(send)) << "the send hung";
    EXPECT_EQ(send.get(), 0);
    EXPECT_EQ(bench.Kavrin->LastError(),
              std::string("cannot send through ") + testing::kDeviceName + ": the device takes no data");
}

}  // namespace
}  // namespace zent::linux_driver
