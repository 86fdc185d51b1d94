#include "ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace zent::mqtt::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::map<std::string, std::string>& environment) {
    m_pid = fork();
    if (m_pid != 0) return;
    setpgid(0, 0);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
}

ChildProcess::~ChildProcess() { End(); }

void ChildProcess::Signal(int signal) {
    if (m_pid <= 0) return;
    kill(m_pid, signal);
    int status = 0;
    waitpid(m_pid, &status, 0);
    kill(-m_pid, SIGKILL);  // what it left behind in its group
    m_pid = -1;
}

void ChildProcess::End() {
    if (m_pid <= 0) return;
    kill(-m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    kill(-m_pid, SIGKILL);
    m_pid = -1;
}

}  // namespace zent::mqtt::testing
