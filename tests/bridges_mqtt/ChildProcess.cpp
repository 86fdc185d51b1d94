/*
 * Runs a command in a process group of its own, so that ending it can also end the processes it
 * started. The child's id is the shared state: it is positive until the child is reaped and -1
 * afterwards, which turns every later wait or signal into a no-op.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>
#include <cstdlib>

namespace zent::mqtt::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::map<std::string, std::string>& environment,
                           const std::optional<std::filesystem::path>& output) {
    m_pid = fork();
    if (m_pid != 0) return;
    // The group takes the child's own id, which is what makes kill(-m_pid) reach it and its
    // descendants there.
    setpgid(0, 0);
    if (output) {
        std::freopen(output->c_str(), "w", stdout);
        // Append mode keeps this second open from truncating the file.
        std::freopen(output->c_str(), "a", stderr);
    }
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
}

ChildProcess::~ChildProcess() { End(); }

int ChildProcess::Wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (m_pid > 0 && std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            // Death by a signal gives -1, the same as running out of time.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void ChildProcess::Signal(int signal) {
    if (m_pid <= 0) return;
    kill(m_pid, signal);
    int status = 0;
    waitpid(m_pid, &status, 0);
    kill(-m_pid, SIGKILL);  // what it left behind in its group
    m_pid = -1;
}

void ChildProcess::Tell(int signal) {
    if (m_pid > 0) kill(m_pid, signal);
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
