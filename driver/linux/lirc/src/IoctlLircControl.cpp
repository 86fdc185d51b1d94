// The real side of a LIRC device's control: the kernel's ioctls.
#include <linux/lirc.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "zent/linux/lirc/LircKavrin.h"

namespace zent::linux_driver {

namespace {

// Turns the failed call's errno into a return value at once, before another call can overwrite it.
int Result(int returned) { return returned == 0 ? 0 : errno; }

// Borrows the descriptor and never closes it; LircKavrin, which holds both, does that in its
// destructor.
class IoctlLircControl : public LircControl {
public:
    explicit IoctlLircControl(int fd) : m_fd(fd) {}
    int Features(std::uint32_t& features) override {
        return Result(ioctl(m_fd, LIRC_GET_FEATURES, &features));
    }
    // The request takes a pointer to the mode, hence the address of the by-value parameter.
    int SetReceiveMode(std::uint32_t mode) override { return Result(ioctl(m_fd, LIRC_SET_REC_MODE, &mode)); }
    int SetSendMode(std::uint32_t mode) override { return Result(ioctl(m_fd, LIRC_SET_SEND_MODE, &mode)); }
    int SetSendCarrier(std::uint32_t hertz) override {
        return Result(ioctl(m_fd, LIRC_SET_SEND_CARRIER, &hertz));
    }

private:
    int m_fd;
};

}  // namespace

std::unique_ptr<LircControl> MakeIoctlLircControl(int fd) {
    return std::make_unique<IoctlLircControl>(fd);
}

}  // namespace zent::linux_driver
