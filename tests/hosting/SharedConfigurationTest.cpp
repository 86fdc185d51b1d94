// Both real plug-ins in one host on the simulated interface, sharing one tovrel.cfg: a command
// stored in the remote manager (input library) is listed by the web remote, sent by a fired
// event and recognised by the receive monitor without a restart, and the output library's
// hardware dialog keeps it when it saves a setting; in either order, and with a hand edit of
// the file while the host runs. A start of both libraries writes the file not once.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "RealPluginsHost.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/hosting/plugins/Install.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/BasicControls.h"
#include "zent/ui/ChoiceControls.h"
#include "zent/ui/Form.h"
#include "zent/ui/ListControls.h"

namespace zent::hosting {
namespace {

using nlohmann::json;
using testing::HostThread;
using testing::Person;

const char* kForm = "application/x-www-form-urlencoded";
// A SONY key that tovrel.cfg does not hold yet.
const std::string kNewBits = "000000010000";
const std::string kNewLine = "G" + kNewBits + ",Favourite\r\n";

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A SONY frame as the remote sends it: the lead-in mark, then a space and a mark a bit.
std::vector<std::int32_t> SonyFrame(const std::string& bits) {
    std::vector<std::int32_t> durations = {2200};
    for (const char bit : bits) {
        durations.push_back(550);
        durations.push_back(bit == '1' ? 1100 : 550);
    }
    return durations;
}

std::string PulseSpace(const std::vector<std::int32_t>& durations) {
    std::string text;
    for (std::size_t i = 0; i < durations.size(); ++i)
        text += (i % 2 == 0 ? "pulse " : "space ") + std::to_string(durations[i]) + "\n";
    return text;
}

int IndexOf(const ui::ListControl& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) return i;
    return -1;
}

class SharedConfiguration : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    std::shared_ptr<Person> person = std::make_shared<Person>();
    std::unique_ptr<HostThread> host;

    std::filesystem::path File() const { return folder.Path() / "tovrel.cfg"; }

    void Install() { testing::InstallRealPlugins(folder.Path()); }
    void Start() {
        host = std::make_unique<HostThread>(testing::LoopbackOptions(folder.Path()), nullptr, person);
        ASSERT_TRUE(host->Started()) << host->StartError();
    }

    // In the remote manager: SONY chosen, the key recorded twice (the second validates it),
    // stored under a name; then the window is closed.
    void StoreInTheManager(const std::string& bits, const std::string& name) {
        bool shown = false;
        person->InputAnswers.push_back(name);
        person->OnModal = [&](ui::Form& form) {
            if (form.Name() != "Form1") return;
            shown = true;
            auto& protocol = form.Get<ui::ComboBox>("Protocol");
            ASSERT_TRUE(protocol.UserSelect(IndexOf(protocol, "SONY")));
            sim::SimKavrin& sim = *host->Runtime().Sim();
            sim.ClearAir();  // what a held key left there is not this recording's
            for (int take = 0; take < 2; ++take) {
                sim.PutSignal(SonyFrame(bits), sim.NowMicros() + 30000);
                form.Get<ui::CommandButton>("RecButton").UserClick();
            }
            EXPECT_EQ(form.Get<ui::TextBox>("CodeStr").Text(), "G" + bits);
            form.Get<ui::CommandButton>("SaveCmdButton").UserClick();
        };
        host->OnUiThread([&] { host->Runtime().Plugins().Input()->InputConfigurePlugin(); });
        person->OnModal = nullptr;
        EXPECT_TRUE(shown);
        EXPECT_TRUE(person->InputAnswers.empty()) << "the name was asked for";
    }

    // In the output plug-in's hardware dialog: the Beep box changed, which saves at once.
    void ToggleBeepInTheHardwareDialog() {
        bool shown = false;
        person->OnModal = [&](ui::Form& form) {
            if (form.Name() != "frmConfigure") return;
            shown = true;
            form.Get<ui::CheckBox>("BeepCheck").UserClick();
        };
        host->OnUiThread([&] { host->Runtime().Plugins().Output()->OutputConfigure(); });
        person->OnModal = nullptr;
        EXPECT_TRUE(shown);
    }

    bool BeepInTheFile() const { return Read(File()).find("BEEPON= 1\r\n") != std::string::npos; }
    // The file holds the stored command and the Beep setting turned from what it was.
    void ExpectCommandAndBeep(bool beepBefore) const {
        const std::string file = Read(File());
        EXPECT_NE(file.find(kNewLine), std::string::npos) << file;
        EXPECT_EQ(BeepInTheFile(), !beepBefore) << file;
    }

    // Without a restart: the web remote lists the command, a fired event sends it, the
    // receive monitor recognises it.
    void UseEverywhere(const std::string& bits, const std::string& name) {
        auto client = host->Client();
        auto loaded = client.Post("/output", "ProtList=SONY&LoadList=Load&CmdList=Power", kForm);
        ASSERT_TRUE(loaded);
        EXPECT_NE(loaded->body.find("<option value=\"" + name + "\" >" + name + "</option>"), std::string::npos)
            << loaded->body;

        const std::string output = "Out-" + name;
        auto added = client.Post("/host/events", "plugin=output&id=" + output + "&name=" + output +
                                                     "&protocol=SONY&command=" + name, kForm);
        ASSERT_TRUE(added);
        ASSERT_EQ(json::parse(added->body)["result"], 1) << added->body;
        const std::size_t before = json::parse(client.Get("/sim/sent")->body)["count"];
        auto fired = client.Post("/host/fire", "id=" + output, kForm);
        ASSERT_TRUE(fired);
        EXPECT_EQ(json::parse(fired->body)["result"], 1) << fired->body;
        const auto sent = json::parse(client.Get(("/sim/sent?after=" + std::to_string(before)).c_str())->body);
        ASSERT_EQ(sent["transmissions"].size(), 1u);
        const auto& durations = sent["transmissions"][0]["durations"];
        const std::vector<std::int32_t> frame = SonyFrame(bits);
        ASSERT_GE(durations.size(), frame.size());
        for (std::size_t i = 0; i + 1 < frame.size(); ++i)
            EXPECT_EQ(durations[i], frame[i]) << "duration " << i;

        const std::string input = "In-" + name;
        added = client.Post("/host/events", "plugin=input&id=" + input + "&name=" + input +
                                                "&protocol=SONY&command=" + name, kForm);
        ASSERT_TRUE(added);
        ASSERT_EQ(json::parse(added->body)["result"], 1) << added->body;
        // The remote sends what the transmitter sent: the frame and its repetitions, the key
        // held for a few presses so that a monitor tick delayed by a busy machine still sees one.
        std::vector<std::int32_t> pressed;
        for (const auto& d : durations) pressed.push_back(d.get<std::int32_t>());
        ASSERT_EQ(client.Post("/sim/remote?repeat=3&interval=150000", PulseSpace(pressed), "text/plain")->status,
                  200);
        std::string log;
        EXPECT_TRUE(testing::WaitForLogEntry(client, "input-event", input, &log)) << log;
        EXPECT_NE(log.find("\"value\":\"SONY&" + name + "\""), std::string::npos);
    }
};

TEST_F(SharedConfiguration, TheManagersCommandIsUsedAtOnceAndKeptByTheHardwareDialogsSave) {
    Install();
    Start();
    StoreInTheManager(kNewBits, "Favourite");
    ASSERT_NE(Read(File()).find(kNewLine), std::string::npos) << Read(File());
    UseEverywhere(kNewBits, "Favourite");
    const bool beepBefore = BeepInTheFile();
    ToggleBeepInTheHardwareDialog();
    ExpectCommandAndBeep(beepBefore);
}

TEST_F(SharedConfiguration, TheHardwareDialogsSettingIsKeptByTheManagersSave) {
    Install();
    Start();
    const bool beepBefore = BeepInTheFile();
    ToggleBeepInTheHardwareDialog();
    StoreInTheManager(kNewBits, "Favourite");
    UseEverywhere(kNewBits, "Favourite");
    ExpectCommandAndBeep(beepBefore);
}

// Written as an editor writes: a new file renamed over the old one, while the host runs.
TEST_F(SharedConfiguration, AHandEditIsUsedAtOnceAndKeptByBothLibrariesSaves) {
    Install();
    Start();
    std::string text = Read(File());
    const std::string after = "G001010010000,Mute\r\n";
    const std::string handLine = "G000000100000,ByHand\r\n";
    ASSERT_NE(text.find(after), std::string::npos);
    text.insert(text.find(after) + after.size(), handLine);
    std::ofstream(folder.Path() / "tovrel.cfg.edited", std::ios::binary) << text;
    std::filesystem::rename(folder.Path() / "tovrel.cfg.edited", File());

    UseEverywhere("000000100000", "ByHand");
    StoreInTheManager(kNewBits, "Favourite");
    ToggleBeepInTheHardwareDialog();
    const std::string file = Read(File());
    EXPECT_NE(file.find(handLine), std::string::npos) << file;
    EXPECT_NE(file.find(kNewLine), std::string::npos) << file;
}

// Counted by the system as the writes happen: a file closed after writing, or renamed into
// place, under the configuration's name.
TEST_F(SharedConfiguration, AStartOfBothLibrariesWritesTheFileNotOnce) {
    Install();
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.Path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    Start();
    auto client = host->Client();
    const auto status = json::parse(client.Get("/host/status")->body);
    ASSERT_TRUE(status["input"]["running"].get<bool>()) << status;
    ASSERT_TRUE(status["output"]["running"].get<bool>()) << status;
    // A write of it now is seen, so the count below could tell one.
    host->Stop();
    std::vector<std::string> written;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof(buffer))) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) written.emplace_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(std::count(written.begin(), written.end(), std::string("tovrel.cfg")), 0)
        << "written " << std::count(written.begin(), written.end(), std::string("tovrel.cfg")) << " times";
    EXPECT_TRUE(std::none_of(written.begin(), written.end(),
                             [](const std::string& name) { return name.starts_with("tovrel.cfg.tmp-"); }));
    EXPECT_FALSE(written.empty()) << "the watch saw the host's other files (database, lock)";
}

}  // namespace
}  // namespace zent::hosting
