// A serial port that is missing, is no serial port, or goes away during a capture: a clear
// reason and no hang.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "RecordedSignals.h"
#include "TtyBench.h"
#include "zent/linux/LinuxDriver.h"

namespace zent::linux_driver {
namespace {

using testing::kPort;
using testing::TtyBench;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class TemporaryFile {
public:
    // The process id in the name keeps test processes running at the same time from sharing, and
    // removing, each other's file.
    TemporaryFile() : m_path(std::filesystem::temp_directory_path() /
                             ("zent-not-a-port-" + std::to_string(::getpid()))) {
        // The unnamed stream is closed at the end of this statement, so the text is written out
        // before a test opens the path.
        std::ofstream(m_path) << "plain text\n";
    }
    ~TemporaryFile() { std::filesystem::remove(m_path); }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// The path and the reason are joined into the whole expected message; the name only labels a
// failed check.
struct Unusable {
    std::string name;
    std::string path;
    std::string why;
};

// OpenCom and SerialPortProblem must word the same problem alike, for example "cannot open COM 1
// (/dev/null): it is not a serial port". JustOpenCom, the scan's probe, reports the port as absent
// with 0.
TEST(TtyUnusablePort, OpenFailsWithTheReasonAndTheScanSkipsIt) {
    const TemporaryFile file;
    // The missing path and the folder carry the system's own error text. The null device and the
    // plain file exist but are no terminals, so the driver gives a reason of its own.
    const Unusable cases[] = {
        {"missing", "/nonexistent/ttyUSB9", "No such file or directory"},
        {"null device", "/dev/null", "it is not a serial port"},
        {"regular file", file.Path(), "it is not a serial port"},
        {"folder", "/tmp", "Is a directory"},
    };
    for (const Unusable& c : cases) {
        TtyKavrin kavrin(PortMap{{{kPort, c.path}}});
        EXPECT_EQ(kavrin.OpenCom(kPort), 0) << c.name;
        EXPECT_EQ(kavrin.LastError(), "cannot open COM 1 (" + c.path + "): " + c.why) << c.name;
        EXPECT_EQ(kavrin.PortInUse(), 0) << c.name;
        EXPECT_EQ(kavrin.JustOpenCom(kPort), 0) << c.name;
        EXPECT_EQ(SerialPortProblem(PortMap{{{kPort, c.path}}}, kPort),
                  "cannot open COM 1 (" + c.path + "): " + c.why)
            << c.name;
    }
}

TEST(TtyUnusablePort, PortsOutsideTheRangeDoNotExist) {
    TtyKavrin kavrin(PortMap{});
    // 0 and 31 lie just outside the range of 1 to 30. The map is empty, yet the message speaks of
    // the range and not of a device.
    for (std::int32_t port : {0, 31, -1}) {
        EXPECT_EQ(kavrin.OpenCom(port), 0);
        EXPECT_EQ(kavrin.LastError(), "COM " + std::to_string(port) + " does not exist: ports are COM 1 to COM 30");
        EXPECT_EQ(kavrin.JustOpenCom(port), 0);
    }
}

// Opening COM 2 fails while COM 1 is open, and the failure must not cost the caller the port that
// works.
TEST(TtyUnusablePort, AFailedOpenKeepsThePortInUse) {
    testing::Pty terminal;
    TtyKavrin kavrin(PortMap{{{1, terminal.SlaveName()}, {2, "/nonexistent/ttyUSB9"}}});
    ASSERT_EQ(kavrin.OpenCom(1), 1);
    EXPECT_EQ(kavrin.OpenCom(2), 0);
    EXPECT_EQ(kavrin.PortInUse(), 1);
}

// Two messages with different lifetimes: LastError is replaced by the next failing call, here RTS,
// while OpenProblem keeps the reason the open failed until an open succeeds.
TEST(TtyUnusablePort, TheOpenProblemOutlivesLaterFailuresAndGoesOnceAPortOpens) {
    testing::Pty terminal;
    TtyKavrin kavrin(PortMap{{{1, terminal.SlaveName()}, {2, "/nonexistent/ttyUSB9"}}});
    EXPECT_EQ(kavrin.OpenProblem(), "");
    EXPECT_EQ(kavrin.OpenCom(2), 0);
    EXPECT_EQ(kavrin.RTS(1), 0);  // the plug-ins go on calling without a port
    EXPECT_EQ(kavrin.LastError(), "RTS: no serial port is open");
    EXPECT_EQ(kavrin.OpenProblem(), "cannot open COM 2 (/nonexistent/ttyUSB9): No such file or directory");
    ASSERT_EQ(kavrin.OpenCom(1), 1);
    EXPECT_EQ(kavrin.OpenProblem(), "");
}

// An empty string means no problem. The other tests rely on this, since their ports are
// pseudo-terminals.
TEST(TtyUnusablePort, APseudoTerminalIsAUsablePort) {
    testing::Pty terminal;
    EXPECT_EQ(SerialPortProblem(PortMap{{{kPort, terminal.SlaveName()}}}, kPort), "");
}

TEST(TtyUnusablePort, CapturesWithoutAPortGiveNothing) {
    TtyKavrin kavrin(PortMap{});
    std::string buffer(510, '\0');
    EXPECT_EQ(kavrin.IRMonitor(buffer, 10), 0);
    EXPECT_EQ(kavrin.IRRecord(buffer, 10, 510), 0);
    EXPECT_EQ(kavrin.LastError(), "IRRecord: no serial port is open");
    EXPECT_EQ(kavrin.IRSend("\xFF", 1, 100, 0), 0);
}

// The capture runs on its own thread; the port goes while it waits.
void ExpectTheCaptureStopsWhenThePortGoes(const std::function<std::int32_t()>& capture,
                                          const std::function<void()>& takeThePortAway) {
    // The async policy forces a thread of its own; a deferred call would not start until its
    // result was asked for, after the port had gone.
    auto running = std::async(std::launch::async, capture);
    // Gives the capture time to get into its wait, so that the port goes during the capture and
    // not before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    takeThePortAway();
    // The bounded wait comes before get(), which would block for as long as the capture does.
    ASSERT_TRUE(testing::CameBack(running)) << "the capture hung";
    EXPECT_EQ(running.get(), 0);
}

TtyOptions PatientOptions() {
    TtyOptions options;
    // 600 s is ten times the 60 s that CameBack allows. A shorter timeout could end the record
    // with the same 0 that the failure gives.
    options.RecordTimeoutMicros = 600'000'000;  // only the failure can end the wait
    return options;
}

TEST(TtyVanishingPort, ARecordWaitingForAMarkStopsWhenThePortGoes) {
    TtyBench bench(PatientOptions());
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    std::string buffer(1000, '\0');
    // No edge is replayed here, so the record is still waiting for its first mark when the master
    // closes and the slave hangs up.
    ExpectTheCaptureStopsWhenThePortGoes(
        [&] { return static_cast<std::int32_t>(bench.Kavrin.IRRecord(buffer, 10, 1000)); },
        [&] { bench.Terminal.CloseMaster(); });
    EXPECT_EQ(bench.Kavrin.LastError(), "COM 1 (" + bench.Terminal.SlaveName() + ") went away");
    EXPECT_EQ(bench.Kavrin.RTS(driver::kOn), 0) << "the lines are gone too";
}

TEST(TtyVanishingPort, ARecordUnderWayStopsWhenThePortGoes) {
    TtyBench bench(PatientOptions());
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    // A mark that has begun and does not end: no quiet line ends the capture.
    bench.Lines->Replay({{testing::NowMicros(), false}});
    // The largest buffer at the slowest sampling lasts about 100 s, longer than CameBack waits, so
    // the capture cannot pass by simply filling up.
    std::string buffer(driver::kLargestCaptureBytes, '\0');
    ExpectTheCaptureStopsWhenThePortGoes(
        [&] {
            return static_cast<std::int32_t>(bench.Kavrin.IRRecord(
                buffer, driver::kLargestProcDelay, static_cast<std::int32_t>(buffer.size())));
        },
        [&] { bench.Terminal.CloseMaster(); });
    EXPECT_TRUE(Has(bench.Kavrin.LastError(), "went away")) << bench.Kavrin.LastError();
}

TEST(TtyVanishingPort, AMonitorUnderWayStopsWhenThePortGoes) {
    TtyBench bench;
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    // A low line is a mark for the standard receiver. Left idle, the line would end the monitor
    // early with a result of 1, and the port's going would not be tested.
    bench.Lines->Replay({{testing::NowMicros(), false}});
    std::string buffer(driver::kLargestCaptureBytes, '\0');
    ExpectTheCaptureStopsWhenThePortGoes(
        [&] { return bench.Kavrin.IRMonitor(buffer, driver::kLargestProcDelay); },
        [&] { bench.Terminal.CloseMaster(); });
    EXPECT_TRUE(Has(bench.Kavrin.LastError(), "went away")) << bench.Kavrin.LastError();
}

TEST(TtyVanishingPort, ALineThatCanNoLongerBeWatchedStopsTheCapture) {
    // A USB adapter pulled out: the kernel's wait for a line change fails.
    TtyBench bench(PatientOptions());
    ASSERT_EQ(bench.Kavrin.OpenCom(kPort), 1);
    std::string buffer(1000, '\0');
    // The terminal stays up and just the wait for a line change fails, so the message gives the
    // error's text instead of saying that the port went away.
    ExpectTheCaptureStopsWhenThePortGoes(
        [&] { return static_cast<std::int32_t>(bench.Kavrin.IRRecord(buffer, 10, 1000)); },
        [&] { bench.Lines->FailWaitWith(EIO); });
    EXPECT_EQ(bench.Kavrin.LastError(), "COM 1 (" + bench.Terminal.SlaveName() +
                                            "): the carrier-detect line cannot be watched: "
                                            "Input/output error");
}

}  // namespace
}  // namespace zent::linux_driver
