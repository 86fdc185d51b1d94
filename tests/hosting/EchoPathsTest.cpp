// Every transmission of the host is an echo, whatever asked for it: both real plug-ins on the
// simulated interface, which plays each transmission back into the air. An input event is
// mapped to the very command sent; through every way of sending, its echo is marked on the
// bus and raises nothing, and the same key pressed on the virtual remote 100 ms after the echo
// window is a new press, raised once with its counter at 0.
//
// The command sent is NEC Power, whose stored send (five frames, 390 ms) outlasts the monitor's
// 200 ms pause after a raise: so a host action's transmission, made inside that raise, is
// still heard after it.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "HostFixture.h"
#include "KeyPress.h"
#include "RealPluginsHost.h"
#include "zent/driver/TransmitterWatch.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/BasicControls.h"
#include "zent/ui/ChoiceControls.h"
#include "zent/ui/Form.h"
#include "zent/ui/ListControls.h"

namespace zent::hosting {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::HostThread;

const char* kForm = "application/x-www-form-urlencoded";
// The input event mapped to the command every path sends, and the output event that sends it.
const char* kHeard = "heard";
const char* kSent = "sent";
// An input event on another key, whose host action fires kSent.
const char* kTrigger = "trigger";
// The longest an echo window may last after the transmission's last mark.
constexpr std::int64_t kLongestMarginMicros = 100'000;

class EchoPaths;

struct SendPath {
    const char* Name;
    std::function<void(EchoPaths&)> Send;
};

void PrintTo(const SendPath& path, std::ostream* os) { *os << path.Name; }

class EchoPaths : public ::testing::TestWithParam<SendPath> {
public:
    void SetUp() override {
        testing::InstallRealPlugins(folder.Path());
        ASSERT_FALSE(HasFatalFailure());
        host = std::make_unique<HostThread>(
            testing::LoopbackOptions(folder.Path()),
            [this](HostRuntime& runtime) { bus = runtime.Bus().Subscribe(100'000); }, person);
        ASSERT_TRUE(host->Started()) << host->StartError();
        Post("/host/events", std::string("plugin=input&id=") + kHeard + "&name=heard&protocol=NEC&command=Power");
        Post("/host/events", std::string("plugin=output&id=") + kSent + "&name=sent&protocol=NEC&command=Power");
        Post("/host/events", std::string("plugin=input&id=") + kTrigger + "&name=trigger&protocol=RC5&command=Standby");
        Post("/host/actions", std::string("input=") + kTrigger + "&output=" + kSent);
    }

    void Post(const std::string& path, const std::string& form) {
        auto answer = host->Client().Post(path.c_str(), form, kForm);
        ASSERT_TRUE(answer) << path;
        ASSERT_EQ(answer->status, 200) << path << " " << form << " " << answer->body;
    }
    // The key as the remote sends it; with oneFrame, its first frame only (a tap too short to
    // repeat).
    void Press(const std::string& reference, bool oneFrame = false) {
        std::vector<std::int32_t> signal = fixture::KeyFrame(folder.Path(), reference);
        if (oneFrame) {
            const auto gap = std::find_if(signal.begin() + 1, signal.end(),
                                          [](std::int32_t d) { return d > driver::kMonitorQuietMicros; });
            signal.erase(gap, signal.end());
        }
        auto answer = host->Client().Post("/sim/remote", sim::PulseSpaceText(signal), "text/plain");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
    }
    void OnUi(std::function<void(HostRuntime&)> work) {
        host->OnUiThread([this, work] { work(host->Runtime()); });
    }

    // The bus entries up to and including the first that satisfies done, within time.
    std::vector<BusEntry> Until(const std::function<bool(const BusEntry&)>& done,
                                std::chrono::milliseconds time = 3s) {
        std::vector<BusEntry> seen;
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            auto entry = bus->Next(20ms);
            if (!entry) continue;
            seen.push_back(std::move(*entry));
            if (done(seen.back())) break;
        }
        return seen;
    }
    static bool Found(const std::vector<BusEntry>& seen, const std::function<bool(const BusEntry&)>& test) {
        return std::any_of(seen.begin(), seen.end(), test);
    }

    const driver::TransmitterWatch& Watch() { return *host->Runtime().Plugins().Transmitter(); }
    // Waits until the driver's clock reads at least after.
    bool WaitForDriverTime(std::int64_t after) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (Watch().NowMicros() < after) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    fixture::TempFolder folder;
    std::shared_ptr<testing::Person> person = std::make_shared<testing::Person>();
    std::unique_ptr<HostThread> host;
    std::shared_ptr<BusSubscription> bus;
};

bool IsEcho(const BusEntry& e) { return e.Kind == BusKind::Received && e.Echo; }
bool IsHeardRaised(const BusEntry& e) { return e.Kind == BusKind::InputEvent && e.EventID == kHeard; }
bool IsTriggerRaised(const BusEntry& e) { return e.Kind == BusKind::InputEvent && e.EventID == kTrigger; }
bool IsPress(const BusEntry& e) { return e.Kind == BusKind::Received && !e.Echo; }
bool IsSonyPower(const BusEntry& e) { return IsPress(e) && e.Received->Code == "G101010010000"; }

TEST_P(EchoPaths, TheEchoIsMarkedAndRaisesNothingAndALaterPressIsNew) {
    // The simulated receiver may miss a capture on a busy machine: a few tries.
    std::vector<BusEntry> seen;
    for (int attempt = 0; attempt < 3 && !Found(seen, IsEcho); ++attempt) {
        GetParam().Send(*this);
        ASSERT_FALSE(HasFatalFailure());
        for (BusEntry& entry : Until(IsEcho)) seen.push_back(std::move(entry));
    }
    ASSERT_TRUE(Found(seen, IsEcho)) << "the transmission was never heard back";
    // On the host action's path, what comes after the last trigger's raise (a try may have
    // pressed it before).
    const auto lastTrigger = std::find_if(seen.rbegin(), seen.rend(), IsTriggerRaised);
    const std::size_t from = static_cast<std::size_t>(seen.rend() - lastTrigger);

    // The same key, pressed by a person 100 ms after the echo window (which ends at most
    // 100 ms after the last mark); then another key, whose decode closes what this test looks
    // at (the bus keeps the order things happened in).
    ASSERT_TRUE(WaitForDriverTime(Watch().LatestWindow()->LastMarkEnd + kLongestMarginMicros + 100'000));
    std::vector<BusEntry> pressed;
    for (int attempt = 0; attempt < 3 && !Found(pressed, IsHeardRaised); ++attempt) {
        const std::int64_t pressedAt = Watch().NowMicros();
        Press("NEC&Power", true);
        for (BusEntry& entry : Until(IsHeardRaised)) pressed.push_back(std::move(entry));
        ASSERT_TRUE(WaitForDriverTime(pressedAt + 300'000));  // its frame and the raise's pause
    }
    std::vector<BusEntry> closing;
    for (int attempt = 0; attempt < 3 && !Found(closing, IsSonyPower); ++attempt) {
        Press("SONY&Power", true);
        for (BusEntry& entry : Until(IsSonyPower)) closing.push_back(std::move(entry));
    }
    ASSERT_TRUE(Found(closing, IsSonyPower));
    seen.insert(seen.end(), pressed.begin(), pressed.end());
    seen.insert(seen.end(), closing.begin(), closing.end());

    // Every decoded command up to the press is an echo, and none raised anything.
    const auto press = std::find_if(seen.begin() + static_cast<std::ptrdiff_t>(from), seen.end(), IsPress);
    ASSERT_NE(press, seen.end()) << "the press was never heard";
    EXPECT_FALSE(std::any_of(seen.begin(), press, IsHeardRaised)) << "an echo was raised";
    EXPECT_EQ(press->Received->Protocol, "NEC");
    EXPECT_EQ(press->Received->Command, "Power");
    EXPECT_EQ(press->Received->Repeat, 0u);
    const auto closed = std::find_if(press, seen.end(), IsSonyPower);
    EXPECT_EQ(std::count_if(press, closed, IsHeardRaised), 1) << "one tap, one raise";
    const auto raised = std::find_if(press, closed, IsHeardRaised);
    ASSERT_NE(raised, closed);
    EXPECT_EQ(raised->Value, "NEC&Power");
}

const SendPath kPaths[] = {
    {"web_send", [](EchoPaths& t) { t.Post("/host/send", "protocol=NEC&command=Power"); }},
    // A key held for a second sends back to back, the monitor looking between the sends: what
    // it decodes where the played-back copies meet (codes of other lengths) is an echo too.
    {"back_to_back_sends", [](EchoPaths& t) {
         t.Post("/host/send", "protocol=NEC&command=Power&hold=start");
         std::this_thread::sleep_for(1s);
         t.Post("/host/send", "protocol=NEC&command=Power&hold=stop");
     }},
    {"app_held_key", [](EchoPaths& t) {
         t.Post("/host/send", "protocol=NEC&command=Power&hold=start");
         t.Post("/host/send", "protocol=NEC&command=Power&hold=stop");
     }},
    {"web_remote_page", [](EchoPaths& t) { t.Post("/output", "ProtList=NEC&CmdList=Power&SendCmd=Send"); }},
    {"fired_event", [](EchoPaths& t) { t.Post("/host/fire", std::string("id=") + kSent); }},
    {"window_fire_action", [](EchoPaths& t) {
         t.OnUi([](HostRuntime& runtime) { runtime.Plugins().FireOutputEvent(kSent, "the window's fire action"); });
     }},
    {"host_action", [](EchoPaths& t) { t.Press("RC5&Standby", true); }},
};

INSTANTIATE_TEST_SUITE_P(EveryWayOfSending, EchoPaths, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<SendPath>& info) { return info.param.Name; });

int IndexOf(const ui::ListControl& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) return i;
    return -1;
}

// The remote manager's test send goes out through the watched driver too. The monitor rests
// while the window is open, so its echo may be over before it looks again; whatever it hears
// of it is an echo all the same.
using ManagerSend = EchoPaths;

TEST_F(ManagerSend, ItsTransmissionOpensAnEchoWindowAndRaisesNothing) {
    const std::int64_t before = Watch().NowMicros();
    const std::size_t sentBefore = host->Runtime().Sim()->TransmissionsAfter(0).Total;
    bool shown = false;
    person->OnModal = [&](ui::Form& form) {
        if (form.Name() != "Form1") return;
        shown = true;
        auto& protocol = form.Get<ui::ComboBox>("Protocol");
        ASSERT_TRUE(protocol.UserSelect(IndexOf(protocol, "NEC")));
        auto& command = form.Get<ui::ComboBox>("SendCmd");
        ASSERT_TRUE(command.UserSelect(IndexOf(command, "Power")));
        form.Get<ui::CommandButton>("SendButton").UserClick();
    };
    OnUi([](HostRuntime& runtime) { runtime.Plugins().Input()->InputConfigurePlugin(); });
    person->OnModal = nullptr;
    ASSERT_TRUE(shown);
    ASSERT_EQ(host->Runtime().Sim()->TransmissionsAfter(0).Total, sentBefore + 1);
    const auto window = Watch().LatestWindow();
    ASSERT_TRUE(window) << "the manager's send opened no window";
    EXPECT_GE(window->From, before);

    std::vector<BusEntry> seen;
    for (int attempt = 0; attempt < 3 && !Found(seen, IsSonyPower); ++attempt) {
        Press("SONY&Power", true);
        for (BusEntry& entry : Until(IsSonyPower)) seen.push_back(std::move(entry));
    }
    const auto closing = std::find_if(seen.begin(), seen.end(), IsSonyPower);
    ASSERT_NE(closing, seen.end());
    EXPECT_FALSE(std::any_of(seen.begin(), closing, IsHeardRaised));
    EXPECT_FALSE(std::any_of(seen.begin(), closing, IsPress));
}

}  // namespace
}  // namespace zent::hosting
