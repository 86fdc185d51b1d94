#include "zent/hosting/plugins/HostCommandService.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "zent/hosting/bus/BusEntries.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/hosting/runtime/UiThread.h"
#include "zent/ui/UiHost.h"

namespace zent::hosting {
namespace {

constexpr int kLastZone = 8;
constexpr const char* kNoAnswer = "the host's UI thread did not take the call in time";

std::string KeyOf(const std::string& protocol, const std::string& command) {
    std::string key = protocol + "&" + command;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

CallResult NotMade(CallRefusal refusal, std::string problem) {
    CallResult result;
    result.Problem = std::move(problem);
    result.Refusal = refusal;
    return result;
}

CallResult NoAnswer() { return NotMade(CallRefusal::NoAnswer, kNoAnswer); }

bool WasSent(const CallResult& result) { return result.Made && result.Outcome.Status == 1; }

}  // namespace

HostCommandService::HostCommandService(PluginHost& plugins, UiThread& ui, ui::UiHost& timers,
                                       EventBus& bus, HoldLimits limits,
                                       std::chrono::milliseconds uiTimeout)
    : m_plugins(plugins),
      m_ui(ui),
      m_timers(timers),
      m_bus(bus),
      m_limits(limits),
      m_uiTimeout(uiTimeout) {}

// The host releases every key on the UI thread before this; a timer left would call a
// service that is gone.
HostCommandService::~HostCommandService() = default;

std::string HostCommandService::RequestProblem(const SendRequest& request) {
    if (request.Protocol.empty() || request.Command.empty())
        return "a send needs a protocol and a command";
    if (request.Zone < 0 || request.Zone > kLastZone) return "the zone is a number from 0 to 8";
    if (request.Count < 1 || request.Count > kMostRepetitions)
        return "the count is a number from 1 to " + std::to_string(kMostRepetitions);
    return {};
}

bool HostCommandService::OnUi(std::function<void()> work) {
    return RunOnUiThread(m_ui, std::move(work), m_uiTimeout) == HandoffOutcome::Done;
}

std::optional<std::vector<host::StoredProtocol>> HostCommandService::StoredCommands() {
    auto stored = std::make_shared<std::optional<std::vector<host::StoredProtocol>>>();
    if (!OnUi([this, stored] { *stored = m_plugins.StoredCommands(); })) return std::nullopt;
    return *stored;
}

CallResult HostCommandService::Send(const SendRequest& request) {
    if (const std::string problem = RequestProblem(request); !problem.empty()) return NotMade(CallRefusal::Invalid, problem);
    auto result = std::make_shared<CallResult>(NoAnswer());
    if (!OnUi([this, request, result] { *result = m_plugins.SendStored(request); }))
        return NoAnswer();
    return *result;
}

CallResult HostCommandService::HoldStart(const SendRequest& request) {
    SendRequest once = request;
    once.Count = 1;
    if (const std::string problem = RequestProblem(once); !problem.empty()) return NotMade(CallRefusal::Invalid, problem);
    auto result = std::make_shared<CallResult>(NoAnswer());
    if (!OnUi([this, once, result] { *result = StartOnUi(once); })) return NoAnswer();
    return *result;
}

CallResult HostCommandService::StartOnUi(const SendRequest& request) {
    const std::string key = KeyOf(request.Protocol, request.Command);
    if (m_held.count(key) == 0 && m_held.size() >= m_limits.MostKeys)
        return NotMade(CallRefusal::Invalid,
                       "at most " + std::to_string(m_limits.MostKeys) + " keys are held at once");
    const CallResult first = m_plugins.SendStored(request);
    if (!WasSent(first)) return first;
    HeldKey& held = m_held[key];
    held.Request = request;
    held.Request.Origin = request.Origin + (request.Origin.empty() ? "hold" : ", hold");
    held.Sends = 1;
    held.Since = std::chrono::steady_clock::now();
    if (held.Timer == 0) {
        held.Timer = m_timers.StartTimer(static_cast<int>(m_limits.Interval.count()),
                                         [this, key] { HoldTick(key); });
        m_bus.Publish(NoteEntry(BusKind::HostNote, "key " + request.Protocol + "&" +
                                                       request.Command + " held"));
    }
    return first;
}

void HostCommandService::HoldTick(const std::string& key) {
    const auto found = m_held.find(key);
    if (found == m_held.end()) return;
    HeldKey& held = found->second;
    if (held.Sends >= m_limits.MostSends)
        return Release(key, "after " + std::to_string(held.Sends) + " sends, its most");
    if (std::chrono::steady_clock::now() - held.Since >= m_limits.MostTime)
        return Release(key, "after " + std::to_string(m_limits.MostTime.count()) + " ms, its most");
    const CallResult result = m_plugins.SendStored(held.Request);
    // The send ran on this thread; a HoldStop cannot have come in between.
    ++held.Sends;
    if (!WasSent(result))
        Release(key, "its send failed: " + (result.Made ? result.Outcome.Line : result.Problem));
}

void HostCommandService::Release(const std::string& key, const std::string& why) {
    const auto found = m_held.find(key);
    if (found == m_held.end()) return;
    m_timers.StopTimer(found->second.Timer);
    const SendRequest request = found->second.Request;
    m_held.erase(found);
    m_bus.Publish(NoteEntry(BusKind::HostNote,
                            "key " + request.Protocol + "&" + request.Command + " released " + why));
}

bool HostCommandService::HoldStop(const std::string& protocol, const std::string& command) {
    auto held = std::make_shared<bool>(false);
    const std::string key = KeyOf(protocol, command);
    if (!OnUi([this, key, held] {
            *held = m_held.count(key) != 0;
            Release(key, "when told");
        }))
        return false;
    return *held;
}

void HostCommandService::ReleaseAll() {
    while (!m_held.empty()) Release(m_held.begin()->first, "as the host stopped");
}

std::optional<std::int32_t> HostCommandService::Fire(const std::string& eventId,
                                                     const std::string& origin) {
    auto fired = std::make_shared<std::optional<std::int32_t>>();
    if (!OnUi([this, eventId, origin, fired] {
            if (m_plugins.Output() == nullptr) return;
            *fired = m_plugins.FireOutputEvent(eventId, "fired for " + origin);
        }))
        return std::nullopt;
    return *fired;
}

}  // namespace zent::hosting
