/*
 * Closes a held descriptor once, and waits on one with poll so that callers never see an
 * interrupted wait.
 */
#include "zent/linux/common/FileDescriptor.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zent::linux_driver {

void FileDescriptor::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

int PollFor(int fd, short events, int timeoutMs) {
    pollfd watched{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, timeoutMs);
        // The result can hold POLLERR or POLLHUP without the requested events.
        if (ready >= 0) return ready == 0 ? 0 : watched.revents;
        if (errno != EINTR) return -1;
    }
}

}  // namespace zent::linux_driver
