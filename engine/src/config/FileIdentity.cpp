/*
 * Takes a snapshot of a file's device, inode, size and nanosecond times, which ZentMod compares to
 * notice a changed configuration.
 */
#include "zent/engine/FileIdentity.h"

#include <sys/stat.h>

namespace zent::engine {
namespace {

std::int64_t Nanos(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

FileIdentity IdentityOf(const std::filesystem::path& path) {
    struct stat status {};
    // Links are followed; any failure, not just a missing file, gives the empty identity.
    if (::stat(path.c_str(), &status) != 0) return {};
    return {true,
            static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            Nanos(status.st_mtim),
            Nanos(status.st_ctim)};
}

}  // namespace zent::engine
