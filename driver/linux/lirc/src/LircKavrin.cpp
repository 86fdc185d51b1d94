// The LIRC back end: opening the device; ports, lines and the Zonbo exchange, which it has not.
#include "zent/linux/lirc/LircKavrin.h"

#include <fcntl.h>
#include <linux/lirc.h>
#include <unistd.h>

#include <cerrno>

#include "LircReader.h"
#include "zent/linux/common/MonotonicClock.h"
#include "zent/linux/common/SystemError.h"

namespace zent::linux_driver {

namespace {

constexpr std::int32_t kNoSuchInterface = 0;

// Either ability is enough: a receive-only or send-only device passes, which is why DCD and IRSend
// each test m_features again for the direction they need.
std::uint32_t ReadFeatures(const std::string& path, LircControl& control) {
    std::uint32_t features = 0;
    if (const int error = control.Features(features); error != 0) {
        throw DriverUnavailable(path + " is not an infrared device: " + ErrnoText(error));
    }
    if ((features & (LIRC_CAN_REC_MODE2 | LIRC_CAN_SEND_PULSE)) == 0) {
        throw DriverUnavailable(path + " neither receives pulse durations nor sends them");
    }
    return features;
}

}  // namespace

std::unique_ptr<LircKavrin> LircKavrin::Open(const std::string& path, LircOptions options) {
    // With O_NONBLOCK a read that finds nothing fails with EAGAIN instead of blocking; waiting is
    // left to PollFor and its timeout.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw DriverUnavailable("cannot open " + path + ": " + ErrnoText(errno));
    // The constructor takes over fd and closes it itself when the feature check throws, so a close
    // here as well would hit a descriptor already released.
    return std::make_unique<LircKavrin>(path, fd, MakeIoctlLircControl(fd), options);
}

LircKavrin::LircKavrin(std::string path, int fd, std::unique_ptr<LircControl> control,
                       LircOptions options)
    : m_path(std::move(path)), m_fd(fd), m_control(std::move(control)), m_options(options) {
    // A constructor that throws does not get its destructor run, so the descriptor must be closed
    // here before the exception goes on.
    try {
        m_features = ReadFeatures(m_path, *m_control);
    } catch (...) {
        ::close(m_fd);
        throw;
    }
    // Each setting is requested only where the device announced it, and a refusal does not stop
    // construction.
    if ((m_features & LIRC_CAN_REC_MODE2) != 0) m_control->SetReceiveMode(LIRC_MODE_MODE2);
    if ((m_features & LIRC_CAN_SEND_PULSE) != 0) m_control->SetSendMode(LIRC_MODE_PULSE);
    if ((m_features & LIRC_CAN_SET_SEND_CARRIER) != 0) m_control->SetSendCarrier(m_options.CarrierHz);
}

LircKavrin::~LircKavrin() { ::close(m_fd); }

// Once CaptureEnded has set m_gone, captures and IRSend stop here and answer 0, with the refused
// call named in the error text.
bool LircKavrin::Usable(const char* call) {
    if (!m_gone) return true;
    SetLastError(std::string(call) + ": the infrared device " + m_path + " went away");
    return false;
}

std::int32_t LircKavrin::OpenCom(std::int32_t) { return kNoSuchInterface; }
std::int32_t LircKavrin::JustOpenCom(std::int32_t) { return kNoSuchInterface; }
std::int32_t LircKavrin::CloseCom() { return kNoSuchInterface; }
std::int32_t LircKavrin::SetMode(std::int32_t) { return kNoSuchInterface; }
std::int32_t LircKavrin::SendChr(const std::string&) { return kNoSuchInterface; }
std::int32_t LircKavrin::ReadChr(std::string&) { return kNoSuchInterface; }
std::int32_t LircKavrin::CheckZone(std::int32_t) { return kNoSuchInterface; }
std::int32_t LircKavrin::RTS(std::int32_t) { return kNoSuchInterface; }
std::int32_t LircKavrin::TXD(std::int32_t) { return kNoSuchInterface; }
std::int32_t LircKavrin::DTR(std::int32_t) { return kNoSuchInterface; }

std::int32_t LircKavrin::DCD() {
    constexpr std::int32_t kActive = 0;
    constexpr std::int32_t kIdle = 1;
    if ((m_features & LIRC_CAN_REC_MODE2) == 0 || m_gone) return kIdle;
    const std::int64_t now = MonotonicMicros();
    // The first look has no earlier one to compare with, so its words count as old. With
    // kFreshMicros at 50000, words found 30 ms after the last look are kept, and those found 80 ms
    // after it are dropped together with anything kept before.
    const bool lookedJustNow = m_lastLook && now - *m_lastLook <= kFreshMicros;
    m_lastLook = now;
    const std::vector<std::uint32_t> words = ReadWaitingWords(m_fd);
    if (!words.empty() && !lookedJustNow) m_justRead.reset();  // of a signal long gone
    if (!words.empty() && lookedJustNow) {
        if (!m_justRead) m_justRead.emplace();
        m_justRead->Add(words, now);
    }
    // What was kept stays until a capture takes it or old words clear it, so a check that finds no
    // new word can still answer active.
    return m_justRead ? kActive : kIdle;
}

}  // namespace zent::linux_driver
