// An open file descriptor, closed when its owner goes.
#pragma once

#include <utility>

namespace zent::linux_driver {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

private:
    int m_fd = -1;
};

// Waits up to timeoutMs for the events on the descriptor; the poll revents, 0 on timeout,
// -1 on failure (errno set). Retries when interrupted.
int PollFor(int fd, short events, int timeoutMs);

}  // namespace zent::linux_driver
