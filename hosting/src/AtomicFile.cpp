/*
 * Replaces a file's content so that readers find either the old text or the new, and also reads
 * whole files and clears abandoned temporaries. A write goes to a temporary beside the target, is
 * flushed, and is then renamed over it. The naming in TemporaryPrefix and the test in
 * IsTemporaryNameOf must change together, or the cleanup misses its files or takes others. Failed
 * writes and reads throw std::runtime_error, while the cleanup passes over what it cannot examine.
 */
#include "zent/hosting/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zent::hosting {
namespace {

// mkstemp's part of a temporary name: six letters or digits.
constexpr std::size_t kUniqueLength = 6;

// A bare name such as "a.cfg" has an empty parent path, which can be neither opened nor listed, so
// "." stands in.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

std::string TemporaryPrefix(const std::filesystem::path& file) {
    return "." + file.filename().string() + ".";
}

// For "a.cfg" the prefix ".a.cfg." has 7 characters, so a match has 13: ".a.cfg.Ab12Cd" passes and
// ".a.cfg.bak" does not.
bool IsTemporaryNameOf(const std::string& name, const std::filesystem::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    if (name.size() != prefix.size() + kUniqueLength || !name.starts_with(prefix)) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The errno value is passed in because calls made since the failure, such as close or unlink, may
// have overwritten it.
std::runtime_error WriteError(const std::filesystem::path& file, int error) {
    return std::runtime_error("cannot write " + file.string() + ": " + std::strerror(error));
}

// 0, or the errno of the failed write.
int WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than offered, so each round goes on from done.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path folder = FolderOf(file);
    // The temporary lies in the target's own folder because rename cannot cross file systems.
    // mkstemp overwrites the X's in place, so temp then holds the real name.
    std::string temp = (folder / (TemporaryPrefix(file) + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw WriteError(file, errno);
    int error = WriteAll(fd, text);
    // mkstemp creates the file for its owner alone; 0644 lets others read it. The fsync must come
    // before the rename, or a crash could leave the final name on incomplete content.
    if (error == 0 && (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0)) error = errno;
    // A late write error may show only at close, so it counts too, but does not replace an earlier
    // one.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        throw WriteError(file, error);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        throw WriteError(file, error);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // A failure here is not reported, since the new file is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Must not run while WriteFileAtomically works on the same file, as it would delete the live
// temporary and make the rename fail.
void RemoveLeftoverTemporaries(const std::filesystem::path& file) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(FolderOf(file), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!IsTemporaryNameOf(entry->path().filename().string(), file)) continue;
        struct stat found {};
        if (::lstat(entry->path().c_str(), &found) != 0) continue;
        // Only what we could have made: a plain file of this user, never a link or a folder.
        if (!S_ISREG(found.st_mode) || found.st_uid != ::geteuid()) continue;
        ::unlink(entry->path().c_str());
    }
}

// Binary mode keeps the bytes as they are; an empty file gives an empty string.
std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

}  // namespace zent::hosting
