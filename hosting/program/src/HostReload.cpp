// The running host reads its files again: host.conf, tovrel.cfg and the stored commands.
#include <exception>

#include "HoldLimitsOf.h"
#include "zent/hosting/bus/BusEntries.h"
#include "zent/hosting/options/HostSettingsFile.h"
#include "zent/hosting/plugins/HostCommandService.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/hosting/program/HostRuntime.h"
#include "zent/hosting/runtime/Unthrowing.h"

namespace zent::hosting {

void HostRuntime::Reload(const OptionsReader& read) {
    if (!m_plugins || m_stopped) return;
    const UnthrowingTell note = [this](const std::string& text) {
        m_log.AddNote(text, LogPriority::Warning);
    };
    RunUnthrowing("the reload did not finish", note, [&] {
        m_log.AddNote(std::string("reloading: ") + kHostSettingsFileName + ", " + kConfigFileName +
                      " and the stored commands are read again");
        ReadSettingsAgain(read);
        m_plugins->ReadConfigurationAgain();
        // The watch's next look would tell the same change again.
        LookAtConfigFile();
        m_configWatch.TakeChange();
        m_bus.Publish(NoteEntry(BusKind::ConfigChanged,
                                std::string(kConfigFileName) + " read again on a reload"));
    });
}

void HostRuntime::ReadSettingsAgain(const OptionsReader& read) {
    if (!read) return;
    HostOptions fresh;
    try {
        fresh = read();
    } catch (const std::exception& e) {
        m_log.AddNote(std::string(kHostSettingsFileName) + " not applied, every setting stays as "
                      "it was: " + e.what(), LogPriority::Warning);
        return;
    }
    const SettingsReload reload = ReloadSettings(m_options, fresh);
    m_options = reload.Options;
    ApplyLiveSettings();
    m_log.AddNote(DescribeReload(reload),
                  reload.Kept.empty() ? LogPriority::Info : LogPriority::Warning);
}

void HostRuntime::ApplyLiveSettings() {
    m_log.SetCapacity(m_options.LogCapacity);
    m_bus.SetHistoryCapacity(m_options.BusHistory);
    if (m_commands) m_commands->SetHoldLimits(HoldLimitsOf(m_options));
}

}  // namespace zent::hosting
