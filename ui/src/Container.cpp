/*
 * Keeps a container's controls, menus and timers, finds them by name, and handles the step from
 * design to running. EndDesign saves the design values of all of them and clears m_inDesign; from
 * then on Touch asks the container to load, and RestoreDesignState can bring the saved values
 * back. The find methods touch the container first, so a lookup may load it.
 */
#include "zent/ui/Container.h"

#include "zent/ui/UiHost.h"

namespace zent::ui {

Container::Container(UiHost& host, std::string name) : m_host(host), m_name(std::move(name)) {}

// The derived class is already destroyed at this point, so listeners can use only what Container
// itself holds.
Container::~Container() { m_destroying.Emit(); }

Timer& Container::AddTimer(std::string name) {
    m_timers.push_back(std::make_unique<Timer>(*this, std::move(name)));
    // EndDesign has already done its saving, so a timer added later must save its own starting
    // values for RestoreDesignState to return to.
    if (!m_inDesign) m_timers.back()->SaveDesign();
    return *m_timers.back();
}

Menu& Container::AddMenu(std::string name, std::string caption) {
    m_menus.push_back(std::make_unique<Menu>(*this, std::move(name), std::move(caption)));
    if (!m_inDesign) m_menus.back()->SaveDesign();
    m_menusChanged.Emit();
    return *m_menus.back();
}

Control* Container::FindControl(const std::string& name, int index) const {
    Touch();
    // Controls may share a name and differ in index, so both must match.
    for (const auto& control : m_controls)
        if (control->Name() == name && control->Index() == index) return control.get();
    return nullptr;
}

Menu* Container::FindMenu(const std::string& name) const {
    Touch();
    for (const auto& menu : m_menus)
        if (Menu* found = menu->Find(name)) return found;
    return nullptr;
}

Menu& Container::GetMenu(const std::string& name) const {
    Menu* menu = FindMenu(name);
    if (menu == nullptr) throw ElementNotFound("no such menu: " + name);
    return *menu;
}

Timer* Container::FindTimer(const std::string& name) const {
    Touch();
    for (const auto& timer : m_timers)
        if (timer->Name() == name) return timer.get();
    return nullptr;
}

void Container::PopupMenu(Menu& menu, int x, int y) {
    Touch();
    m_host.PopupMenu(*this, menu, std::pair{x, y});
}

void Container::PopupMenu(Menu& menu) {
    Touch();
    m_host.PopupMenu(*this, menu, std::nullopt);
}

void Container::EndDesign() {
    // A second call must not save again, or values changed while running would replace the design.
    if (!m_inDesign) return;
    for (const auto& control : m_controls) control->SaveDesign();
    for (const auto& menu : m_menus) menu->SaveDesign();
    for (const auto& timer : m_timers) timer->SaveDesign();
    SaveOwnDesign();
    // The flag falls only after the saving: until then Touch does not load, so load code cannot
    // change values before they are saved.
    m_inDesign = false;
    SyncTimers();
}

void Container::Touch() const {
    // Loading on first touch is what a reader of any property expects, so a const read may
    // load the form.
    if (!m_inDesign) const_cast<Container*>(this)->EnsureLoaded();
}

void Container::SyncTimers() {
    for (const auto& timer : m_timers) timer->Sync();
}

// Nothing is removed here: elements added while running stay and return to the values they had
// when added.
void Container::RestoreDesignState() {
    for (const auto& control : m_controls) control->RestoreDesign();
    for (const auto& menu : m_menus) menu->RestoreDesign();
    for (const auto& timer : m_timers) timer->RestoreDesign();
    m_menusChanged.Emit();
}

}  // namespace zent::ui
