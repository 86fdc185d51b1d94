// While it lives, every SIGHUP the host's signals take reloads the host: handed to its UI
// thread like any other work, so that the reload never runs beside a plug-in call.
#pragma once

#include "zent/hosting/options/SettingsReload.h"

namespace zent::hosting {

class HostRuntime;
class HostSignals;
class UiThread;

class ReloadOnHangup {
public:
    // Every argument outlives this.
    ReloadOnHangup(HostSignals& hostSignals, UiThread& uiThread, HostRuntime& runtime,
                   OptionsReader read);
    ~ReloadOnHangup();
    ReloadOnHangup(const ReloadOnHangup&) = delete;
    ReloadOnHangup& operator=(const ReloadOnHangup&) = delete;

private:
    HostSignals& m_signals;
};

}  // namespace zent::hosting
