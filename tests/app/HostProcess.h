// zent-host run in its own process for the tests, its output going to a file; the folder the
// install step makes for it.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ConfigFixture.h"

namespace zent::app {

// The host program started in its own process, its output going to a file.
class HostProcess {
public:
    HostProcess(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
        m_pid = fork();
        if (m_pid == 0) {
            std::freopen(output.c_str(), "w", stdout);
            std::freopen(output.c_str(), "a", stderr);
            std::vector<char*> argv{const_cast<char*>(ZENT_HOST_PROGRAM)};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(ZENT_HOST_PROGRAM, argv.data());
            _exit(127);
        }
    }
    ~HostProcess() {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    void Signal(int signal) { kill(m_pid, signal); }
    pid_t Pid() const { return m_pid; }
    // The exit status, or -1 when it did not end within the time (or ended by a signal).
    int Wait(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    bool m_exited = false;
};

inline std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The port the host printed it serves on (the headless host's first log line, the windowed
// host's first page); 0 when it did not within 20 s (a loaded machine starts it slowly).
inline int ServedPort(const std::filesystem::path& output) {
    const std::string address = "http://127.0.0.1:";
    for (int i = 0; i < 1000; ++i) {
        const std::string text = Text(output);
        const auto at = text.find(address);
        if (at != std::string::npos) return std::stoi(text.substr(at + address.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// A data folder made by the install step, as a person's first run has it.
inline std::filesystem::path InstalledFolder(const fixture::TempFolder& folder, const std::string& name) {
    const std::filesystem::path dir = folder.Path() / name;
    HostProcess init({"--init", dir.string()}, folder.Path() / (name + "-init.txt"));
    EXPECT_EQ(init.Wait(std::chrono::seconds(30)), 0) << Text(folder.Path() / (name + "-init.txt"));
    return dir;
}

}  // namespace zent::app
