#include "FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "zent/engine/ZentError.h"

namespace zent::engine {
namespace {

constexpr std::chrono::milliseconds kRetryPause{5};

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw ZentError(kErrFileAccess,
                    "Cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait) {
    // Never through a planted link: the lock file only ever holds nothing. Read only, as
    // flock needs no more: another user's lock file in a shared folder still locks.
    m_fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0) Fail("open the lock file", lockFile, errno);
    Take(lockFile, wait);
}

FolderLock::FolderLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait, IfPresent) {
    m_fd = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) return;
    Take(lockFile, wait);
}

void FolderLock::Take(const std::filesystem::path& lockFile, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(std::exchange(m_fd, -1));
            Fail("lock", lockFile, error);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(std::exchange(m_fd, -1));
            throw ZentError(kErrFileAccess, "Another program is writing the configuration (" +
                                                lockFile.string() + " stays locked)");
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing the only descriptor releases the lock
}

}  // namespace zent::engine
