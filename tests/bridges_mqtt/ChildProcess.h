// A program the test starts in a process group of its own, with extra environment, and
// ends (the whole group) when it goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zent::mqtt::testing {

class ChildProcess {
public:
    // output: where its standard output and error go (else the test's own).
    ChildProcess(const std::vector<std::string>& command,
                 const std::map<std::string, std::string>& environment = {},
                 const std::optional<std::filesystem::path>& output = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running() const { return m_pid > 0; }
    // The exit status once it ended within limit; -1 when it did not (or a signal ended it).
    int Wait(std::chrono::milliseconds limit);
    // Sends signal to the process (not its group) and waits for it.
    void Signal(int signal);
    // Sends signal to the process and returns at once: one it goes on after (SIGHUP).
    void Tell(int signal);
    // Ends the whole group and waits.
    void End();

private:
    pid_t m_pid = -1;
};

}  // namespace zent::mqtt::testing
