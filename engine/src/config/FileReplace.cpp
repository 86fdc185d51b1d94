#include "FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <string>

#include "zent/engine/ZentError.h"

namespace zent::engine {
namespace {

constexpr int kNameAttempts = 100;

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw ZentError(kErrFileAccess, "Cannot " + what + " " + path.string() + ": " +
                                        std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    // Closes now, so that a failing close is seen; the error number, or 0.
    int Close() {
        const int result = ::close(std::exchange(m_fd, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// A new file beside target under a name nobody else has: O_EXCL refuses any existing name,
// a planted link included, so nothing is written through a link.
struct Temporary {
    std::filesystem::path path;
    int fd = -1;
};

Temporary CreateTemporary(const std::filesystem::path& target) {
    std::random_device entropy;
    std::uniform_int_distribution<unsigned long long> pick;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path path = target;
        path += ".tmp-" + std::to_string(pick(entropy));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0) return {std::move(path), fd};
        if (errno != EEXIST) Fail("create a temporary file beside", target, errno);
    }
    Fail("find a free temporary name beside", target, EEXIST);
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) Fail("write", path, written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The file that is replaced keeps its permission bits (the umask decides for a new one).
void KeepMode(int fd, const std::filesystem::path& target, const std::filesystem::path& path) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    if (::fchmod(fd, old.st_mode & 07777) != 0) Fail("set the permissions of", path, errno);
}

void SyncFolder(const std::filesystem::path& folder) {
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) Fail("open the folder", folder, errno);
    if (::fsync(dir.Get()) != 0) Fail("flush the folder", folder, errno);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& target, std::string_view bytes) {
    Temporary temporary = CreateTemporary(target);
    Descriptor file(temporary.fd);
    try {
        KeepMode(file.Get(), target, temporary.path);
        WriteAll(file.Get(), bytes, temporary.path);
        if (::fsync(file.Get()) != 0) Fail("flush", temporary.path, errno);
        if (const int error = file.Close(); error != 0) Fail("write", temporary.path, error);
        if (::rename(temporary.path.c_str(), target.c_str()) != 0) Fail("replace", target, errno);
    } catch (const ZentError&) {
        ::unlink(temporary.path.c_str());
        throw;
    }
    const std::filesystem::path folder = target.parent_path();
    SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
}

}  // namespace zent::engine
