#include "zent/hosting/runtime/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zent::hosting {
namespace {

constexpr std::size_t kLongestHolderText = 32;

// The process ID the holder wrote, as text; empty when there is none to read.
std::string HolderOf(int fd) {
    char text[kLongestHolderText] = {};
    const ssize_t n = ::pread(fd, text, sizeof(text) - 1, 0);
    if (n <= 0) return {};
    std::string holder(text, static_cast<std::size_t>(n));
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    for (const char c : holder)
        if (c < '0' || c > '9') return {};
    return holder;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kDataFolderLockFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_problem = "the data folder " + folder.string() + " cannot be locked against a second host: " +
                    std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (error == EWOULDBLOCK) {
            throw std::runtime_error("the data folder " + folder.string() +
                                     " is in use by another zent-host" +
                                     (holder.empty() ? "" : " (process " + holder + ")") +
                                     "; stop it first or choose another folder");
        }
        m_problem = "the data folder " + folder.string() + " cannot be locked: " + std::strerror(error);
        return;
    }
    m_fd = fd;
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, pid.data(), pid.size(), 0) < 0)
        m_problem = "the data folder's lock " + file.string() + " does not name this process: " +
                    std::strerror(errno);
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace zent::hosting
