/*
 * Keeps a tree of menu entries, each with a caption and checked, enabled and visible flags held in
 * one state object that can be saved and restored. Property reads and writes first touch the
 * owning container, and a write that changes the value also notifies it. Searching by name, saving
 * and restoring walk the tree from the entry they are called on.
 */
#include "zent/ui/Menu.h"

#include "zent/ui/Container.h"

namespace zent::ui {

Menu::Menu(Container& owner, std::string name, std::string caption)
    : m_owner(owner), m_name(std::move(name)) {
    // Written straight to the state, so building an entry neither touches nor notifies the owner.
    m_state.now.caption = std::move(caption);
}

void Menu::Touch() const { m_owner.Touch(); }

template <class T>
void Menu::Assign(T& field, T value) {
    Touch();
    if (field == value) return;
    field = std::move(value);
    m_owner.NotifyMenusChanged();
}

const std::string& Menu::Caption() const { Touch(); return m_state.now.caption; }
void Menu::SetCaption(std::string caption) { Assign(m_state.now.caption, std::move(caption)); }
bool Menu::Checked() const { Touch(); return m_state.now.checked; }
void Menu::SetChecked(bool checked) { Assign(m_state.now.checked, checked); }
bool Menu::Enabled() const { Touch(); return m_state.now.enabled; }
void Menu::SetEnabled(bool enabled) { Assign(m_state.now.enabled, enabled); }
bool Menu::Visible() const { Touch(); return m_state.now.visible; }
void Menu::SetVisible(bool visible) { Assign(m_state.now.visible, visible); }
bool Menu::IsSeparator() const { return Caption() == "-"; }

Menu& Menu::Add(std::string name, std::string caption) {
    m_items.push_back(std::make_unique<Menu>(m_owner, std::move(name), std::move(caption)));
    // Outside design mode the new entry saves its starting values at once, so that a later
    // RestoreDesign has this caption to go back to.
    if (!m_owner.InDesign()) m_items.back()->SaveDesign();
    m_owner.NotifyMenusChanged();
    return *m_items.back();
}

// Depth first, with an entry tested before its children, so of several entries with the same name
// the first in tree order is returned.
Menu* Menu::Find(const std::string& name) {
    if (m_name == name) return this;
    for (const auto& item : m_items)
        if (Menu* found = item->Find(name)) return found;
    return nullptr;
}

bool Menu::UserClick() {
    if (!Visible() || !Enabled() || IsSeparator()) return false;
    // A click on an entry without a handler still counts as accepted and returns true.
    if (OnClick) OnClick();
    return true;
}

void Menu::SaveDesign() {
    m_state.Save();
    for (const auto& item : m_items) item->SaveDesign();
}

// Only values go back: entries added since the last save stay in the tree.
void Menu::RestoreDesign() {
    m_state.Restore();
    for (const auto& item : m_items) item->RestoreDesign();
}

}  // namespace zent::ui
