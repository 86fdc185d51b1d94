// The lock every writer of ours takes on the configuration's folder, so that a read, an edit
// and the write of the result are one step for the other writers (the two plug-ins,
// zent-codes): none of them writes over a change it has not seen.
#pragma once

#include <chrono>
#include <filesystem>

namespace zent::engine {

class FolderLock {
public:
    // Waits up to wait for the lock on lockFile (created when missing); raises ZentError
    // (file access) when it cannot be made or stays taken.
    FolderLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait);
    // The lock only when its file is there already (a reader creates no file); Held() tells.
    struct IfPresent {};
    FolderLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait, IfPresent);
    bool Held() const { return m_fd >= 0; }
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static constexpr std::chrono::milliseconds kWriterWait{5000};

private:
    void Take(const std::filesystem::path& lockFile, std::chrono::milliseconds wait);

    int m_fd = -1;
};

}  // namespace zent::engine
