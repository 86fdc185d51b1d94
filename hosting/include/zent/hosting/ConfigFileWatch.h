// Whether the plug-ins' tovrel.cfg is still in the data folder. A file removed while the host
// runs is said in the log and the status at once, not first when a save is refused; the
// plug-ins keep their copies and do not create it again.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace zent::hosting {

inline constexpr const char* kConfigFileName = "tovrel.cfg";

class ConfigFileWatch {
public:
    explicit ConfigFileWatch(std::filesystem::path file) : m_file(std::move(file)) {}

    // Looks again: the note to log when the file is missing at the first look, went away or
    // came back; nullopt when nothing changed.
    std::optional<std::string> Check();
    bool Present() const { return m_present.load(); }
    const std::filesystem::path& File() const { return m_file; }

    static constexpr int kIntervalMs = 1000;

private:
    std::filesystem::path m_file;
    std::atomic<bool> m_present{false};
    bool m_looked = false;
};

}  // namespace zent::hosting
