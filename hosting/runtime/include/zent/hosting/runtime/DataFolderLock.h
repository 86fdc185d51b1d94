// One host per data folder: two hosts on one folder would both write its files and answer for
// the same plug-ins. The lock lives as long as the host; the system releases it when the
// process ends, however it ends, so a killed host leaves no lock that blocks the next start.
#pragma once

#include <filesystem>
#include <string>

namespace zent::hosting {

inline constexpr const char* kDataFolderLockFileName = ".zent-host.lock";

class DataFolderLock {
public:
    // Takes the lock and writes this process's ID into it. Throws std::runtime_error naming
    // the folder and the running host's process when another host holds it. A folder where
    // no lock can be made (missing, read-only) is not refused here: Problem() says why.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    const std::string& Problem() const { return m_problem; }

private:
    int m_fd = -1;
    std::string m_problem;
};

}  // namespace zent::hosting
