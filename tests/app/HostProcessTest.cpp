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
#include "HostProcess.h"
#include "zent/events/Data.h"
#include "zent/hosting/runtime/AtomicFile.h"
#include "zent/hosting/runtime/DataFolderLock.h"
#include "zent/hosting/plugins/HostActions.h"

namespace zent::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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
    // No temporary file left behind; the locks of the host and of the configuration's
    // writers stay (they hold nothing, and removing them would race a starting host).
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == hosting::kDataFolderLockFileName || name == ".tovrel.cfg.lock") continue;
        EXPECT_NE(name.front(), '.') << entry.path();
    }
}

// One host per data folder and per port: a second one says why and exits non-zero; a host
// killed with SIGKILL leaves nothing that blocks the next one.
TEST(HostProgram, ASecondHostOnTheSameFolderOrPortRefusesAndAKilledHostBlocksNothing) {
    fixture::TempFolder folder;
    const fs::path dir = InstalledFolder(folder, "zent");
    const fs::path other = InstalledFolder(folder, "other");
    const fs::path firstOut = folder.Path() / "first.txt";
    auto first = std::make_unique<HostProcess>(
        std::vector<std::string>{"--plugins", dir.string(), "--headless", "--listen", "127.0.0.1:0"}, firstOut);
    const int port = ServedPort(firstOut);
    ASSERT_NE(port, 0) << Text(firstOut);
    const std::string address = "127.0.0.1:" + std::to_string(port);

    const fs::path sameFolderOut = folder.Path() / "same-folder.txt";
    HostProcess sameFolder({"--plugins", dir.string(), "--headless", "--listen", "127.0.0.1:0"}, sameFolderOut);
    EXPECT_EQ(sameFolder.Wait(20s), 1);
    const std::string sameFolderText = Text(sameFolderOut);
    EXPECT_NE(sameFolderText.find("the data folder " + dir.string() + " is in use by another zent-host (process " +
                                  std::to_string(first->Pid()) + ")"),
              std::string::npos) << sameFolderText;
    EXPECT_EQ(sameFolderText.find("serving on"), std::string::npos) << sameFolderText;

    const fs::path samePortOut = folder.Path() / "same-port.txt";
    HostProcess samePort({"--plugins", other.string(), "--headless", "--listen", address}, samePortOut);
    EXPECT_EQ(samePort.Wait(20s), 1);
    EXPECT_NE(Text(samePortOut).find("cannot listen on " + address), std::string::npos) << Text(samePortOut);

    // Every answer comes from the one host that holds the port.
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(5);
    for (int i = 0; i < 20; ++i) {
        auto status = client.Get("/host/status");
        ASSERT_TRUE(status);
        EXPECT_NE(status->body.find(dir.string()), std::string::npos) << status->body;
    }

    first->Signal(SIGKILL);
    EXPECT_EQ(first->Wait(20s), -1);
    first.reset();
    const fs::path againOut = folder.Path() / "again.txt";
    HostProcess again({"--plugins", dir.string(), "--headless", "--listen", address}, againOut);
    EXPECT_EQ(ServedPort(againOut), port) << Text(againOut);
}

// Host actions are in their file the moment the route answers: a kill that gives the host no
// chance to save loses none. Leftover temporary files of earlier kills are cleared at start.
TEST(HostProgram, HostActionsSurviveAKillAndLeftoverTemporaryFilesGo) {
    fixture::TempFolder folder;
    const fs::path dir = InstalledFolder(folder, "zent");
    const std::vector<std::string> leftovers{".hostactions.txt.Ab3xZ9", ".hostactions.txt.000000"};
    for (const std::string& name : leftovers) std::ofstream(dir / name) << "half";
    std::ofstream(dir / ".hostactions.txt.toolong1") << "not ours";
    const fs::path output = folder.Path() / "host.txt";
    HostProcess host({"--plugins", dir.string(), "--headless", "--listen", "127.0.0.1:0"}, output);
    const int port = ServedPort(output);
    ASSERT_NE(port, 0) << Text(output);
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::exists(dir / ".hostactions.txt.toolong1"));

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    for (const char* action : {"input=TV&output=Amp", "input=Radio&output=Lamp"})
        ASSERT_EQ(client.Post("/host/actions", action, "application/x-www-form-urlencoded")->status, 200);
    host.Signal(SIGKILL);
    EXPECT_EQ(host.Wait(20s), -1);
    const hosting::ParsedActions saved =
        hosting::ParseHostActions(hosting::ReadWholeFile(dir / hosting::kHostActionsFileName));
    EXPECT_EQ(saved.Actions, (std::vector<hosting::HostAction>{{"TV", "Amp"}, {"Radio", "Lamp"}}));
}

// A tovrel.cfg removed under a running host: the log and the status say so, and no save
// brings back an empty or partial file.
TEST(HostProgram, ARemovedConfigurationIsToldAndNotCreatedAgain) {
    fixture::TempFolder folder;
    const fs::path dir = InstalledFolder(folder, "zent");
    const fs::path output = folder.Path() / "host.txt";
    HostProcess host({"--plugins", dir.string(), "--headless", "--listen", "127.0.0.1:0"}, output);
    const int port = ServedPort(output);
    ASSERT_NE(port, 0) << Text(output);
    // The port is told before the plug-ins start; they have read the file once this is out.
    for (int i = 0; i < 250 && Text(output).find("running without windows") == std::string::npos; ++i)
        std::this_thread::sleep_for(20ms);
    ASSERT_NE(Text(output).find("running without windows"), std::string::npos) << Text(output);
    fs::remove(dir / "tovrel.cfg");
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    bool told = false;
    for (int i = 0; i < 100 && !told; ++i) {
        told = Text(output).find("tovrel.cfg was removed while the host runs") != std::string::npos;
        if (!told) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(told) << Text(output);
    auto status = client.Get("/host/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->body.find("\"present\":false"), std::string::npos) << status->body;
    // The web remote still lists and sends from the copy; nothing writes the file.
    auto page = client.Post("/output", "ProtList=NEC&CmdList=VolUp&SendCmd=Send", "application/x-www-form-urlencoded");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("Command sent successfully!"), std::string::npos) << page->body;
    EXPECT_FALSE(fs::exists(dir / "tovrel.cfg"));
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
