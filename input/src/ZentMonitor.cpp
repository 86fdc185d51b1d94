// The receive monitor's timer, and the configuration members that pause it while the remote
// manager is open.
#include "zent/driver/Kavrin.h"
#include "zent/engine/ZentError.h"
#include "zent/input/Zent.h"

namespace zent::input {

void Zent::Timer1_Timer() {
    m_panel->Timer1.SetEnabled(false);
    if (m_learning.Listening()) return;  // resumed when the learn ends
    try {
        m_monitor.Tick();
    } catch (...) {
        // A tick ends silently whatever failed, the host's handler included.
    }
    // Enabled again on every exit, even when the host's handler stopped monitoring.
    m_panel->Timer1.SetEnabled(true);
}

void Zent::ShowRemoteManager() {
    m_learning.CancelLearn();
    m_panel->Timer1.SetEnabled(false);
    m_engine.PluginMode = 1;
    // The window works on the copy: it starts from what the file holds now.
    m_engine.RefreshConfig();
    if (!m_manager && m_makeManager) m_manager = m_makeManager(m_engine, m_ui);
    if (!m_manager) return;  // no window can be made: nothing to show
    // Web requests still reach the plug-in from inside the window's loop: a learn waits.
    m_managerOpen = true;
    struct Closed {
        bool& open;
        ~Closed() { open = false; }
    } closed{m_managerOpen};
    m_manager->ShowModal();
}

host::Variant Zent::InputCallMenuItem(std::int16_t index) {
    try {
        if (index == 0) ShowRemoteManager();
    } catch (const std::exception&) {
        // The window's own failures stay with it; the monitor is restored below.
    }
    try {
        if (m_monitoring) {
            m_engine.Driver().RTS(driver::kOn);
            m_engine.Driver().TXD(driver::kOff);
        }
        m_panel->Timer1.SetEnabled(m_monitoring);
        RefreshStatusLabels();
    } catch (const std::exception&) {
    }
    return true;
}

void Zent::SetMonitorLinesAfterConfiguring() {
    if (!m_monitoring) return;
    driver::Kavrin& driver = m_engine.Driver();
    driver.RTS(driver::kOn);
    if (m_engine.ReceiverKind == engine::kIRMouseReceiver) {
        driver.TXD(driver::kOff);
        driver.DTR(driver::kOn);
    }
}

void Zent::ResumeMonitorAfterLearning() {
    SetMonitorLinesAfterConfiguring();
    m_panel->Timer1.SetEnabled(m_monitoring);
}

std::int32_t Zent::InputConfigurePlugin() {
    std::int32_t result = 1;
    try {
        ShowRemoteManager();
    } catch (const std::exception&) {
    }
    try {
        RefreshStatusLabels();
        SetMonitorLinesAfterConfiguring();
    } catch (const std::exception&) {
    }
    try {
        m_engine.SaveConfig();
    } catch (const std::exception& failure) {
        // The person's work would be lost without a word: the host is told.
        m_errors.Report(failure, "InputConfigurePlugin");
        result = 0;
    }
    m_panel->Timer1.SetEnabled(m_monitoring);
    return result;
}

}  // namespace zent::input
