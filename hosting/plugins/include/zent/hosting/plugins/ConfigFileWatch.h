// Whether the plug-ins' tovrel.cfg is still in the data folder, and whether it changed. A file removed while the host
// runs is said in the log and the status at once, not first when a save is refused; the
// plug-ins keep their copies and do not create it again.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace zent::hosting {

inline constexpr const char* kConfigFileName = "tovrel.cfg";

class ConfigFileWatch {
public:
    explicit ConfigFileWatch(std::filesystem::path file) : m_file(std::move(file)) {}

    // Looks again: the note to log when the file is missing at the first look, went away or
    // came back; nullopt when nothing changed.
    std::optional<std::string> Check();
    bool Present() const { return m_present.load(); }
    // Whether the file's content changed between the last two looks (any writer: a plug-in,
    // zent-codes, an import, a person's editor); reading it clears it.
    bool TakeChange() { return std::exchange(m_changed, false); }
    const std::filesystem::path& File() const { return m_file; }

    static constexpr int kIntervalMs = 1000;

private:
    std::filesystem::path m_file;
    std::atomic<bool> m_present{false};
    bool m_looked = false;
    std::string m_identity;  // size, modification time and inode at the last look
    bool m_changed = false;
};

}  // namespace zent::hosting
