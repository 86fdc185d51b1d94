// A program the test starts in a process group of its own, with extra environment, and
// ends (the whole group) when it goes.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace zent::mqtt::testing {

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& command, const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running() const { return m_pid > 0; }
    // Sends signal to the process (not its group) and waits for it.
    void Signal(int signal);
    // Ends the whole group and waits.
    void End();

private:
    pid_t m_pid = -1;
};

}  // namespace zent::mqtt::testing
