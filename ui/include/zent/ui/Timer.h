// A timer control: while it is enabled with an interval above 0 and its owner is loaded, the
// UiHost calls OnTimer about every Interval milliseconds.
#pragma once

#include <functional>
#include <string>

namespace zent::ui {

class Container;

class Timer {
public:
    Timer(Container& owner, std::string name);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& Name() const { return m_name; }

    int Interval() const;
    void SetInterval(int milliseconds);  // a negative interval throws InvalidPropertyValue
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Whether the host is ticking it now.
    bool Running() const { return m_hostTimer != 0; }

    std::function<void()> OnTimer;

    void SaveDesign();
    void RestoreDesign();
    // Starts or stops the host's timer to match Enabled, Interval and the owner's state.
    void Sync();

private:
    void Tick();
    void Stop();

    Container& m_owner;
    std::string m_name;
    int m_interval = 0;
    bool m_enabled = true;
    int m_designInterval = 0;
    bool m_designEnabled = true;
    int m_hostTimer = 0;        // the host's id, 0 while not running
    int m_runningInterval = 0;  // interval the host timer was started with
};

}  // namespace zent::ui
