#include "zent/hosting/program/ReloadOnHangup.h"

#include <utility>

#include "zent/hosting/program/HostRuntime.h"
#include "zent/hosting/runtime/HostSignals.h"
#include "zent/hosting/runtime/UiThread.h"

namespace zent::hosting {

ReloadOnHangup::ReloadOnHangup(HostSignals& hostSignals, UiThread& uiThread, HostRuntime& runtime,
                               OptionsReader read)
    : m_signals(hostSignals) {
    hostSignals.SetReload([&uiThread, &runtime, read = std::move(read)] {
        // Refused once the host is stopping: there is nothing left to reload.
        uiThread.Post([&runtime, read] { runtime.Reload(read); });
    });
}

// A task already handed over is dropped when the host stops (the UI thread closes first).
ReloadOnHangup::~ReloadOnHangup() { m_signals.SetReload({}); }

}  // namespace zent::hosting
