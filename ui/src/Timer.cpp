/*
 * Keeps a host timer running while this timer is enabled, has an interval above zero and has an
 * active owner. The setters and RestoreDesign change the fields and then call Sync, which starts,
 * stops or restarts the host timer to match. A zero m_hostTimer means that none is running.
 */
#include "zent/ui/Timer.h"

#include "zent/ui/Container.h"
#include "zent/ui/UiError.h"
#include "zent/ui/UiHost.h"

namespace zent::ui {

Timer::Timer(Container& owner, std::string name) : m_owner(owner), m_name(std::move(name)) {}

// The host's callback captures this, so it must be stopped before the object goes; the owner must
// still be alive here.
Timer::~Timer() { Stop(); }

int Timer::Interval() const {
    m_owner.Touch();
    return m_interval;
}

void Timer::SetInterval(int milliseconds) {
    if (milliseconds < 0) throw InvalidPropertyValue(m_name + ": interval below 0");
    m_owner.Touch();
    m_interval = milliseconds;
    Sync();
}

bool Timer::Enabled() const {
    m_owner.Touch();
    return m_enabled;
}

void Timer::SetEnabled(bool enabled) {
    m_owner.Touch();
    m_enabled = enabled;
    Sync();
}

void Timer::Sync() {
    const bool wanted = m_enabled && m_interval > 0 && m_owner.Active();
    // Changing a running timer from 500 to 200 stops it here and starts a new one below. With the
    // interval unchanged it keeps running undisturbed.
    if (m_hostTimer != 0 && (!wanted || m_runningInterval != m_interval)) Stop();
    if (wanted && m_hostTimer == 0) {
        m_runningInterval = m_interval;
        m_hostTimer = m_owner.Host().StartTimer(m_interval, [this] { Tick(); });
    }
}

void Timer::Tick() {
    if (m_hostTimer != 0 && OnTimer) OnTimer();
}

void Timer::Stop() {
    if (m_hostTimer == 0) return;
    const int id = m_hostTimer;
    // Cleared before the host is called, so a nested Stop returns early and a late Tick does
    // nothing.
    m_hostTimer = 0;
    m_owner.Host().StopTimer(id);
}

void Timer::SaveDesign() {
    m_designInterval = m_interval;
    m_designEnabled = m_enabled;
}

void Timer::RestoreDesign() {
    m_interval = m_designInterval;
    m_enabled = m_designEnabled;
    Sync();
}

}  // namespace zent::ui
