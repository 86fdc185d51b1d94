#include "zent/linux/tty/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "zent/linux/common/SystemError.h"

namespace zent::linux_driver {

namespace {

constexpr speed_t kZonboSpeed = B9600;

std::string SetUp(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return "cannot read its settings: " + ErrnoText(errno);
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS | CSTOPB | PARENB);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (cfsetispeed(&settings, kZonboSpeed) != 0 || cfsetospeed(&settings, kZonboSpeed) != 0 ||
        tcsetattr(fd, TCSANOW, &settings) != 0) {
        return "cannot set it up: " + ErrnoText(errno);
    }
    // Another program opening the port meanwhile would take the receiver's edges.
    ioctl(fd, TIOCEXCL);
    tcflush(fd, TCIOFLUSH);
    return {};
}

}  // namespace

std::unique_ptr<SerialPort> SerialPort::Open(const std::string& path, std::string& why) {
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        why = errno == EBUSY ? "it is in use by another program" : ErrnoText(errno);
        return nullptr;
    }
    if (!isatty(fd.Get())) {
        why = "it is not a serial port";
        return nullptr;
    }
    why = SetUp(fd.Get());
    if (!why.empty()) return nullptr;
    return std::unique_ptr<SerialPort>(new SerialPort(std::move(fd)));
}

bool SerialPort::WriteByte(std::uint8_t byte, int timeoutMs, std::string& why) {
    const int ready = PollFor(Fd(), POLLOUT, timeoutMs);
    if (ready <= 0 || (ready & POLLOUT) == 0) {
        why = ready < 0 ? ErrnoText(errno) : "the port takes no data";
        return false;
    }
    if (::write(Fd(), &byte, 1) != 1) {
        why = ErrnoText(errno);
        return false;
    }
    return true;
}

std::optional<std::uint8_t> SerialPort::ReadByte(int timeoutMs, std::string& why) {
    const int ready = PollFor(Fd(), POLLIN, timeoutMs);
    if (ready <= 0 || (ready & POLLIN) == 0) {
        if (ready < 0) why = ErrnoText(errno);
        return std::nullopt;
    }
    std::uint8_t byte = 0;
    const ssize_t got = ::read(Fd(), &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno != EAGAIN) why = ErrnoText(errno);
    return std::nullopt;
}

void SerialPort::DiscardInput() { tcflush(Fd(), TCIFLUSH); }

bool SerialPort::Vanished() const {
    const int events = PollFor(Fd(), 0, 0);
    return events < 0 || (events & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace zent::linux_driver
