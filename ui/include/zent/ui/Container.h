// What forms and user controls have in common: they own their controls, menus and timers,
// know the UiHost that shows them, and keep a design-time state to go back to.
//
// A container starts "in design": its constructor creates controls and sets their design
// properties without loading anything. EndDesign() (which ui::Make calls) records that state;
// from then on touching any control of a form that is not loaded runs the form's load.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zent/ui/Control.h"
#include "zent/ui/Menu.h"
#include "zent/ui/Signal.h"
#include "zent/ui/Timer.h"
#include "zent/ui/UiError.h"

namespace zent::ui {

class UiHost;

class Container {
public:
    virtual ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    const std::string& Name() const { return m_name; }
    UiHost& Host() const { return m_host; }

    // --- making controls (in the constructor, at design time) ---
    // One made after the design phase takes its first state as its design state; a window
    // already open does not show it.
    template <class T>
    T& Add(std::string name, int index = -1) {
        auto control = std::make_unique<T>(ControlKey{}, *this, std::move(name), index);
        T& result = *control;
        if (!m_inDesign) result.SaveDesign();
        m_controls.push_back(std::move(control));
        return result;
    }
    Timer& AddTimer(std::string name);
    // A title of the menu bar, or a pop-up menu when it is made invisible.
    Menu& AddMenu(std::string name, std::string caption);

    // --- finding them ---
    Control* FindControl(const std::string& name, int index = -1) const;
    template <class T>
    T& Get(const std::string& name, int index = -1) const {
        auto* control = dynamic_cast<T*>(FindControl(name, index));
        if (control == nullptr) throw ElementNotFound("no such control: " + name);
        return *control;
    }
    Menu* FindMenu(const std::string& name) const;
    Menu& GetMenu(const std::string& name) const;
    Timer* FindTimer(const std::string& name) const;

    const std::vector<std::unique_ptr<Control>>& Controls() const { return m_controls; }
    const std::vector<std::unique_ptr<Menu>>& Menus() const { return m_menus; }
    const std::vector<std::unique_ptr<Timer>>& Timers() const { return m_timers; }

    // Shows a pop-up menu at a position in twips from the container's top-left corner, or at
    // the mouse pointer. Returns after the person chose an entry (its OnClick has run) or
    // dismissed the menu.
    void PopupMenu(Menu& menu, int x, int y);
    void PopupMenu(Menu& menu);

    // --- state ---
    bool InDesign() const { return m_inDesign; }
    void EndDesign();
    // Whether the container is alive for a person: timers run only while it is.
    virtual bool Active() const = 0;
    // Client area in pixels (a form without its border, caption and menu bar).
    virtual int ClientWidthPixels() const = 0;
    virtual int ClientHeightPixels() const = 0;
    virtual bool Visible() const = 0;
    virtual bool Enabled() const = 0;

    // Called by the container's controls, menus and timers before each use of a property.
    void Touch() const;

    // The container's own properties (caption, size, colour, visibility) changed.
    Signal& Changed() { return m_changed; }
    // A menu entry's caption, check mark, visibility or enabled state changed.
    Signal& MenusChanged() { return m_menusChanged; }
    // The container is being destroyed; its controls are still there while this runs.
    Signal& Destroying() { return m_destroying; }

protected:
    Container(UiHost& host, std::string name);

    virtual void EnsureLoaded() {}
    // Records the container's own design-time properties; EndDesign calls it.
    virtual void SaveOwnDesign() {}
    void NotifyChanged() { m_changed.Emit(); }
    void SyncTimers();
    // Puts every control, menu and timer back to its design state.
    void RestoreDesignState();

private:
    friend class Menu;
    void NotifyMenusChanged() { m_menusChanged.Emit(); }

    UiHost& m_host;
    std::string m_name;
    bool m_inDesign = true;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::vector<std::unique_ptr<Menu>> m_menus;
    std::vector<std::unique_ptr<Timer>> m_timers;
    Signal m_changed;
    Signal m_menusChanged;
    Signal m_destroying;
};

// Makes a form or user control and ends its design phase. Use it for every form: a form
// made otherwise stays in design and never loads on touch.
template <class T, class... Args>
std::unique_ptr<T> Make(Args&&... args) {
    auto container = std::make_unique<T>(std::forward<Args>(args)...);
    container->EndDesign();
    return container;
}

}  // namespace zent::ui
