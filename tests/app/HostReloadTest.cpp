// SIGHUP to the running host program, headless and windowed: tovrel.cfg, host.conf and the
// stored commands are read again, a host.conf that is not right is told and changes nothing,
// the host goes on answering, and SIGTERM still ends it cleanly.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ConfigFixture.h"
#include "HandEdit.h"
#include "HostProcess.h"

namespace zent::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// The host's log, read through /log as it grows: each wait looks past what the last one found.
class LogReader {
public:
    explicit LogReader(httplib::Client& client) : m_client(client) {}

    // The first later note whose text holds part, once it is there; nullopt after the time.
    std::optional<std::string> WaitFor(const std::string& part, std::chrono::seconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (auto found = Look(part)) return found;
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }
    // Everything read so far, for a failure's message.
    const std::string& Seen() const { return m_seen; }

private:
    std::optional<std::string> Look(const std::string& part) {
        const std::string path = "/log?after=" + std::to_string(m_after);
        auto answer = m_client.Get(path.c_str());
        if (!answer || answer->status != 200) return std::nullopt;
        const json page = json::parse(answer->body);
        for (const json& entry : page["entries"]) {
            m_after = entry["seq"].get<std::uint64_t>();
            const std::string text = entry.value("text", "");
            m_seen += text + "\n";
            if (text.find(part) != std::string::npos) return text;
        }
        return std::nullopt;
    }

    httplib::Client& m_client;
    std::uint64_t m_after = 0;
    std::string m_seen;
};

// The code of a stored command as GET /host/commands lists it; empty when it is not listed.
std::string ListedCode(httplib::Client& client, const std::string& protocol, const std::string& command) {
    auto answer = client.Get("/host/commands");
    if (!answer || answer->status != 200) return {};
    const json page = json::parse(answer->body);
    for (const json& listed : page["protocols"]) {
        if (listed["name"] != protocol) continue;
        for (const json& stored : listed["commands"])
            if (stored["name"] == command) return stored["code"].get<std::string>();
    }
    return {};
}

void WriteSettings(const fs::path& dir, const std::string& text) {
    std::ofstream(dir / "host.conf", std::ios::trunc) << text;
}

// host.conf files a reload refuses, the line told (0: the file as a whole) and the reason.
struct BadSettings {
    std::string Text;
    int Line;
    std::string Reason;
};

const std::vector<BadSettings> kBadSettings{
    {"log-capacity=20\nnot a setting\n", 2, "not key=value"},
    {"plugins=/elsewhere\n", 1, "\"plugins\" cannot be set here"},
    {"# a comment\nbogus=1\n", 2, "unknown argument --bogus"},
    {"log-capacity=lots\n", 1, "--log-capacity takes entries from 1 to 10000000"},
    {"mqtt-user=me\n", 0, "--mqtt-user needs --mqtt"},
};

std::string RefusalNote(const fs::path& dir, const BadSettings& bad) {
    const std::string where =
        bad.Line == 0 ? "" : (dir / "host.conf").string() + " line " + std::to_string(bad.Line) + ": ";
    return "host.conf not applied, every setting stays as it was: " + where + bad.Reason;
}

struct HostMode {
    std::string Name;
    std::vector<std::string> Switches;  // beside the folder and the address
};

void PrintTo(const HostMode& mode, std::ostream* out) { *out << mode.Name; }

class HostReload : public ::testing::TestWithParam<HostMode> {};

TEST_P(HostReload, SighupReadsTheFilesAgainKeepsTheHostAndRefusesABadSettingsFile) {
    fixture::TempFolder folder;
    const fs::path dir = InstalledFolder(folder, "zent");
    const fs::path output = folder.Path() / "host.txt";
    std::vector<std::string> arguments{"--plugins", dir.string(), "--listen", "127.0.0.1:0"};
    arguments.insert(arguments.end(), GetParam().Switches.begin(), GetParam().Switches.end());
    HostProcess host(arguments, output);
    const int port = ServedPort(output);
    ASSERT_NE(port, 0) << Text(output);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    LogReader log(client);

    // A command a person wrote into the file, and settings: one the host takes at once, one
    // that waits for the next start.
    const std::string code = "G00100000110111110000000011111111";
    ASSERT_TRUE(fixture::AddLineByHand(dir / "tovrel.cfg", "G00100000110111111001000001101111,Mute",
                                       code + ",Input"));
    WriteSettings(dir, "log-capacity=5000\nmonitor=false\n");
    host.Signal(SIGHUP);
    EXPECT_TRUE(log.WaitFor("host.conf read again: log-capacity=5000 applied; not applied while "
                            "the host runs, until its next start: monitor"))
        << log.Seen();
    ASSERT_TRUE(log.WaitFor("tovrel.cfg read again on a reload")) << log.Seen() << Text(output);
    EXPECT_EQ(ListedCode(client, "NEC", "Input"), code);

    // Each refused file is told with its reason, and the host answers on.
    for (const BadSettings& bad : kBadSettings) {
        WriteSettings(dir, bad.Text);
        host.Signal(SIGHUP);
        EXPECT_TRUE(log.WaitFor(RefusalNote(dir, bad))) << bad.Text << "\n" << log.Seen();
        auto status = client.Get("/host/status");
        ASSERT_TRUE(status) << bad.Text;
        EXPECT_EQ(status->status, 200) << bad.Text;
    }

    // None of them changed a setting: the first file's again changes none.
    WriteSettings(dir, "log-capacity=5000\nmonitor=false\n");
    host.Signal(SIGHUP);
    EXPECT_TRUE(log.WaitFor("host.conf read again: not applied while the host runs, until its "
                            "next start: monitor"))
        << log.Seen();
    ASSERT_TRUE(log.WaitFor("tovrel.cfg read again on a reload")) << log.Seen();

    host.Signal(SIGTERM);
    EXPECT_EQ(host.Wait(30s), 0) << Text(output);
}

INSTANTIATE_TEST_SUITE_P(BothHosts, HostReload,
                         ::testing::Values(HostMode{"Headless", {"--headless"}},
                                           HostMode{"Windowed", {}}),
                         [](const ::testing::TestParamInfo<HostMode>& info) { return info.param.Name; });

}  // namespace
}  // namespace zent::app
