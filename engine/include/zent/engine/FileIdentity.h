// What tells, without reading it, that a file is no longer the one read before: an editor's
// rename gives a new inode, a write in place a new size or change time.
#pragma once

#include <cstdint>
#include <filesystem>

namespace zent::engine {

struct FileIdentity {
    bool Exists = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNanos = 0;
    std::int64_t ChangedNanos = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file the path leads to (a link is followed); Exists false when there
// is none or it cannot be looked at.
FileIdentity IdentityOf(const std::filesystem::path& path);

}  // namespace zent::engine
