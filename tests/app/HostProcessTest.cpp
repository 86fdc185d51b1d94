// The host program itself, run without windows: SIGTERM in the middle of a send ends it
// cleanly (exit status 0, the plug-ins ended) with every file in its folder intact.
#include <gtest/gtest.h>
#include <httplib.h>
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

#include "ConfigFixture.h"
#include "zent/events/Data.h"
#include "zent/hosting/AtomicFile.h"

namespace zent::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The host program started in its own process, its output going to a file.
class HostProcess {
public:
    HostProcess(const std::vector<std::string>& arguments, const fs::path& output) {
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
    void Signal(int signal) { kill(m_pid, signal); }
    // The exit status, or -1 when it did not end within the time (or ended by a signal).
    int Wait(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    bool m_exited = false;
};

std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The port the host printed it serves on; 0 when it did not within the time.
int ServedPort(const fs::path& output) {
    for (int i = 0; i < 250; ++i) {
        const std::string text = Text(output);
        const auto at = text.find("serving on http://127.0.0.1:");
        if (at != std::string::npos) return std::stoi(text.substr(at + 28));
        std::this_thread::sleep_for(20ms);
    }
    return 0;
}

TEST(HostProgram, SigtermDuringASendEndsCleanlyWithEveryFileIntact) {
    fixture::TempFolder folder;
    const fs::path dir = folder.Path() / "zent";
    {
        HostProcess init({"--init", dir.string()}, folder.Path() / "init.txt");
        ASSERT_EQ(init.Wait(30s), 0) << Text(folder.Path() / "init.txt");
    }
    const std::string config = hosting::ReadWholeFile(dir / "tovrel.cfg");
    const fs::path output = folder.Path() / "host.txt";
    HostProcess host({"--plugins", dir.string(), "--headless", "--listen", "127.0.0.1:0"}, output);
    const int port = ServedPort(output);
    ASSERT_NE(port, 0) << Text(output);

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    ASSERT_EQ(client.Post("/host/events", "plugin=output&id=Amp&name=Amp&protocol=NEC&command=VolUp",
                          "application/x-www-form-urlencoded")->status, 200);
    ASSERT_EQ(client.Post("/host/actions", "input=TV&output=Amp",
                          "application/x-www-form-urlencoded")->status, 200);
    const std::string actions = hosting::ReadWholeFile(dir / "hostactions.txt");

    // A send on the UI thread (the simulated transmitter takes real time), and the signal
    // while it runs.
    std::string answer;
    std::thread sender([port, &answer] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(10);
        auto page = c.Post("/output", "ProtList=NEC&CmdList=VolUp&SendCmd=Send",
                           "application/x-www-form-urlencoded");
        if (page) answer = page->body;
    });
    std::this_thread::sleep_for(30ms);
    host.Signal(SIGTERM);
    const int status = host.Wait(20s);
    sender.join();
    EXPECT_EQ(status, 0) << Text(output);
    // The send that was under way when the signal came ran to its end.
    EXPECT_NE(answer.find("Command sent successfully!"), std::string::npos) << answer;
    const std::string log = Text(output);
    EXPECT_NE(log.find("stopping"), std::string::npos) << log;
    EXPECT_NE(log.find("plug-ins ended"), std::string::npos) << log;

    EXPECT_EQ(hosting::ReadWholeFile(dir / "tovrel.cfg"), config);
    EXPECT_EQ(hosting::ReadWholeFile(dir / "hostactions.txt"), actions);
    events::Data data(dir, events::kOutputDatabaseFile);
    events::Recordset rows;
    ASSERT_EQ(data.ExecuteSQL("SELECT EventID FROM colclsZentEvents", rows), 1);
    EXPECT_EQ(rows.RecordCount(), 1u);
    for (const auto& entry : fs::directory_iterator(dir))  // no temporary file left behind
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST(HostProgram, RefusesAMissingInfraredDeviceAndANonLoopbackAddressWithoutToken) {
    fixture::TempFolder folder;
    const fs::path output = folder.Path() / "out.txt";
    {
        const std::string device = (folder.Path() / "lirc7").string();
        HostProcess host({"--plugins", folder.Path().string(), "--headless", "--driver", "lirc:" + device}, output);
        EXPECT_EQ(host.Wait(20s), 2);
        EXPECT_NE(Text(output).find("cannot open " + device + ": No such file or directory"), std::string::npos)
            << Text(output);
    }
    {
        HostProcess host({"--plugins", folder.Path().string(), "--headless", "--listen", "0.0.0.0:0"}, output);
        EXPECT_EQ(host.Wait(20s), 1);
        EXPECT_NE(Text(output).find("needs an access token"), std::string::npos) << Text(output);
    }
}

}  // namespace
}  // namespace zent::app
