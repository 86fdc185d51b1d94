// The command service of this host: each call handed to the UI thread and waited for, sends
// through the output plug-in's command calls, and a held key driven by a timer on the UI
// thread, so that no thread ever sleeps inside a plug-in call.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "zent/hosting/plugins/CommandService.h"

namespace zent::ui { class UiHost; }

namespace zent::hosting {

class EventBus;
class PluginHost;
class UiThread;

// A send asks for at most this many repetitions in a row.
inline constexpr int kMostRepetitions = 100;

struct HoldLimits {
    int MostSends = 200;                         // a held key ends after this many sends
    std::chrono::milliseconds MostTime{30'000};  // or this long after its (re)start
    std::chrono::milliseconds Interval{110};     // from one send's start to the next
    std::size_t MostKeys = 8;                    // keys held at once, each sending on the UI thread
};

class HostCommandService : public CommandService {
public:
    // timers are the UI thread's (the plug-ins' UiHost); everything outlives the service.
    HostCommandService(PluginHost& plugins, UiThread& ui, ui::UiHost& timers, EventBus& bus,
                       HoldLimits limits, std::chrono::milliseconds uiTimeout);
    ~HostCommandService() override;
    HostCommandService(const HostCommandService&) = delete;
    HostCommandService& operator=(const HostCommandService&) = delete;

    std::optional<std::vector<host::StoredProtocol>> StoredCommands() override;
    CallResult Send(const SendRequest& request) override;
    CallResult HoldStart(const SendRequest& request) override;
    bool HoldStop(const std::string& protocol, const std::string& command) override;
    std::optional<std::int32_t> Fire(const std::string& eventId, const std::string& origin) override;

    // Every held key released; on the UI thread (the host calls it as it stops).
    void ReleaseAll();
    // New bounds from now on, for the keys held now too; on the UI thread.
    void SetHoldLimits(const HoldLimits& limits) { m_limits = limits; }
    // Keys held now; on the UI thread.
    std::size_t HeldCount() const { return m_held.size(); }

    // Why a request cannot be sent as it is (zone, count, names), or empty.
    static std::string RequestProblem(const SendRequest& request);

private:
    struct HeldKey {
        SendRequest Request;
        int Sends = 0;
        std::chrono::steady_clock::time_point Since;
        int Timer = 0;
    };

    // Runs work on the UI thread and waits; false when it did not run in time.
    bool OnUi(std::function<void()> work);
    CallResult StartOnUi(const SendRequest& request);
    void HoldTick(const std::string& key);
    void Release(const std::string& key, const std::string& why);

    PluginHost& m_plugins;
    UiThread& m_ui;
    ui::UiHost& m_timers;
    EventBus& m_bus;
    HoldLimits m_limits;
    std::chrono::milliseconds m_uiTimeout;
    std::map<std::string, HeldKey> m_held;  // by "protocol&command" in lower case; UI thread
};

}  // namespace zent::hosting
