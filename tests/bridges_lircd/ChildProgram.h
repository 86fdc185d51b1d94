// A program started by a test: its standard output and error gathered through pipes, its
// exit awaited with a deadline, and the program ended (by its own id) when the test is done.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace zent::bridges::lircd::testing {

// There is no reader thread: output is gathered only while Wait or WaitForOutput runs, and Out and
// Err return what has been gathered so far. A child can be reaped only once, so whichever method
// reaps it keeps the status in m_exit, and the others look there before they call waitpid or kill.
class ChildProgram {
public:
    // extraEnvironment is added to (or replaces entries of) this process's environment.
    ChildProgram(const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& extraEnvironment = {}) {
        int out[2], err[2];
        // O_CLOEXEC keeps these four descriptors out of the new program; the copies dup2 makes as
        // 1 and 2 don't carry the flag and survive the exec. On failure m_pid stays -1 and
        // Started() is false.
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> environment;
        // Entries that are replaced are left out here and added below, so an overridden name
        // doesn't appear twice in the child's environment.
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (!extraEnvironment.count(name)) environment.push_back(entry);
        }
        for (const auto& [name, value] : extraEnvironment) environment.push_back(name + "=" + value);
        // These arrays only borrow the characters of arguments and environment, so neither may
        // change before posix_spawn returns. Both end with a null pointer. argv[0] is taken as a
        // path; PATH is not searched.
        std::vector<char*> argv, envp;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    ~ChildProgram() {
        // Once m_exit is set the id has been reaped and may belong to another process, so it must
        // not be signalled. Otherwise the wait blocks until the child is gone, leaving no zombie.
        if (m_pid > 0 && !m_exit) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_out >= 0) ::close(m_out);
        if (m_err >= 0) ::close(m_err);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // The exit status once the program ended within the time; nullopt otherwise.
    std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!m_exit && m_pid > 0) {
            // Emptying the pipes while waiting matters: a child that fills a pipe blocks in write
            // and would not reach its exit.
            Gather(20);
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                // An exit code is kept as it is; death by a signal becomes 128 plus its number, so
                // SIGTERM (15) gives 143.
                m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        }
        // What the child wrote just before it ended is still in the pipes, so read on until
        // nothing more comes.
        while (Gather(0)) {}
        return m_exit;
    }
    bool Running() {
        if (m_exit || m_pid <= 0) return false;
        int status = 0;
        // This may be the call that reaps the child, so the status is stored just as in Wait,
        // which then returns it.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        return true;
    }
    // Gathers output until standard output holds `part` or the time runs out.
    bool WaitForOutput(const std::string& part, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The search covers everything since the start, so text printed earlier satisfies it at
        // once.
        while (m_stdout.find(part) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            Gather(20);
        }
        return true;
    }
    const std::string& Out() const { return m_stdout; }
    const std::string& Err() const { return m_stderr; }

private:
    // Reads what is there; true when anything came.
    bool Gather(int timeoutMs) {
        pollfd watched[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        if (::poll(watched, 2, timeoutMs) <= 0) return false;
        bool any = false;
        char chunk[4096];
        for (int i = 0; i < 2; ++i) {
            // A pipe whose writers are gone may report POLLHUP alone; the read then returns 0 and
            // doesn't count as output, which lets the draining loop in Wait end. One call takes at
            // most 4096 bytes from each pipe: 10000 waiting bytes need three.
            if (!(watched[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = ::read(watched[i].fd, chunk, sizeof chunk);
            if (n <= 0) continue;
            (i == 0 ? m_stdout : m_stderr).append(chunk, static_cast<std::size_t>(n));
            any = true;
        }
        return any;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::optional<int> m_exit;
    std::string m_stdout;
    std::string m_stderr;
};

}  // namespace zent::bridges::lircd::testing
