#include "zent/engine/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <string>


namespace zent::engine {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kTemporaryMarker = ".tmp-";
// The random number of a temporary name has at most 20 digits (64 bits).
constexpr std::size_t kLongestNumber = 20;
// mkstemp's part of the earlier host writer's temporary names.
constexpr std::size_t kEarlierUniqueLength = 6;

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw FileReplaceError("Cannot " + what + " " + path.string() + ": " + std::strerror(error),
                           error);
}

// Owns one descriptor and closes it when the scope ends, which covers the error paths of
// ReplaceFile.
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
        // The member becomes -1 before the close, so the destructor cannot close the same number
        // again after it has been reused.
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

// The file must lie in the target's own folder, because a rename does not work across file
// systems. The caller takes over the open descriptor.
Temporary CreateTemporary(const std::filesystem::path& target) {
    std::random_device entropy;
    std::uniform_int_distribution<unsigned long long> pick;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path path = target;
        path += std::string(kTemporaryMarker) + std::to_string(pick(entropy));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0) return {std::move(path), fd};
        // Only a name already in use is worth another attempt; other errors would come back with a
        // new name too.
        if (errno != EEXIST) Fail("create a temporary file beside", target, errno);
    }
    Fail("find a free temporary name beside", target, EEXIST);
}

// A write may take only part of the bytes, so the rest is offered again. A result of 0 is raised
// as EIO, since repeating it could loop forever.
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
    // The mask drops the file type bits: 0100644 becomes 0644. Unlike the mode given to open,
    // fchmod is not reduced by the umask.
    if (::fchmod(fd, old.st_mode & 07777) != 0) Fail("set the permissions of", path, errno);
}

// A bare file name has an empty parent, which cannot be opened as a folder.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Empty when the folder reached the disk, else why it may not have.
std::string SyncFolder(const std::filesystem::path& folder) {
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) return "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
    // The rename changes the folder's entry, so the folder needs its own flush. Failure is
    // returned, not raised, because the file is already replaced.
    if (::fsync(dir.Get()) != 0)
        return "cannot flush the folder " + folder.string() + ": " + std::strerror(errno);
    return {};
}

bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A temporary name of ours: "NAME.tmp-DIGITS", or ".NAME.XXXXXX" (six letters or digits),
// which the host's own writer of earlier versions made; an upgrade still clears those.
bool IsTemporaryNameOf(const std::string& name, const std::string& fileName) {
    const std::string prefix = fileName + std::string(kTemporaryMarker);
    if (name.starts_with(prefix)) {
        const std::string_view number = std::string_view(name).substr(prefix.size());
        return !number.empty() && number.size() <= kLongestNumber && IsDigits(number);
    }
    const std::string earlier = "." + fileName + ".";
    if (name.size() != earlier.size() + kEarlierUniqueLength || !name.starts_with(earlier)) return false;
    const std::string_view unique = std::string_view(name).substr(earlier.size());
    return std::all_of(unique.begin(), unique.end(), IsLetterOrDigit);
}

}  // namespace

FileReplaceError::~FileReplaceError() = default;

std::filesystem::path ReplacedPath(const std::filesystem::path& target) {
    std::error_code error;
    // A missing target is no link and comes back unchanged, so a first save can create it.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) return target;
    const std::filesystem::path resolved = std::filesystem::canonical(target, error);
    if (error) {
        throw ZentError(kErrFileAccess, "Cannot follow the link " + target.string() + ": " +
                                            error.message());
    }
    return resolved;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& target) {
    std::error_code error;
    const std::filesystem::path file = ReplacedPath(target);
    const std::string fileName = file.filename().string();
    // A folder that cannot be listed just ends the loop. A link that leads nowhere has already
    // raised in ReplacedPath, which the callers in ZentMod catch.
    for (std::filesystem::directory_iterator entry(FolderOf(file), error), end;
         !error && entry != end; entry.increment(error)) {
        if (!IsTemporaryNameOf(entry->path().filename().string(), fileName)) continue;
        struct stat found {};
        // lstat looks at the entry itself, so a link is seen as a link and skipped below.
        if (::lstat(entry->path().c_str(), &found) != 0) continue;
        // Only what we could have made: a plain file of this user, never a link or a folder.
        if (!S_ISREG(found.st_mode) || found.st_uid != ::geteuid()) continue;
        ::unlink(entry->path().c_str());
    }
}

std::string ReplaceFile(const std::filesystem::path& link, std::string_view bytes) {
    const std::filesystem::path target = ReplacedPath(link);
    Temporary temporary = CreateTemporary(target);
    Descriptor file(temporary.fd);
    try {
        KeepMode(file.Get(), target, temporary.path);
        WriteAll(file.Get(), bytes, temporary.path);
        // The bytes must reach the disk before the rename; otherwise a power loss could leave the
        // new name on incomplete content.
        if (::fsync(file.Get()) != 0) Fail("flush", temporary.path, errno);
        // Closed before the rename, so that a write error reported only by close still leaves the
        // old file in place.
        if (const int error = file.Close(); error != 0) Fail("write", temporary.path, error);
        if (::rename(temporary.path.c_str(), target.c_str()) != 0) Fail("replace", target, errno);
    } catch (const ZentError&) {
        ::unlink(temporary.path.c_str());
        throw;
    }
    return SyncFolder(FolderOf(target));
}

}  // namespace zent::engine
