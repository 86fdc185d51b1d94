/*
 * Mirrors a tree of menu entries as Qt actions and sends clicks back to the model. AddEntries
 * walks the tree once and records each entry beside its action; Sync later goes through those
 * pairs and refreshes them in place. A pop-up uses the same walk but only notes the choice until
 * it has closed.
 */
#include "MenuBinding.h"

#include <functional>

#include "QtConvert.h"
#include "QtGuard.h"

namespace zent::ui::qt {

namespace {

using Entries = std::vector<std::pair<Menu*, QAction*>>;

void ShowEntry(Menu& menu, QAction& action) {
    action.setSeparator(menu.IsSeparator());
    if (!menu.IsSeparator()) action.setText(ToQt(menu.Caption()));
    action.setVisible(menu.Visible());
    action.setEnabled(menu.Enabled());
    // Only a marked entry is checkable, so a click on an unmarked one gives Qt nothing to flip.
    action.setCheckable(menu.Checked());
    action.setChecked(menu.Checked());
}

// Adds the entries below `menu` to a menu bar or menu; onChoose runs for a chosen leaf.
template <class Target>
void AddEntries(Target& target, Menu& menu, Entries& entries,
                const std::function<void(Menu&)>& onChoose) {
    for (const auto& child : menu.Items()) {
        QAction* action = nullptr;
        if (child->Items().empty()) {
            action = target.addAction(QString());
            QObject::connect(action, &QAction::triggered, action,
                             [entry = child.get(), onChoose] { onChoose(*entry); });
        } else {
            QMenu* submenu = target.addMenu(QString());
            action = submenu->menuAction();
            AddEntries(*submenu, *child, entries, onChoose);
        }
        // Submenus are recorded too, through their menuAction, so their captions and states follow
        // the model.
        entries.emplace_back(child.get(), action);
        ShowEntry(*child, *action);
    }
}

}  // namespace

MenuBarBinding::MenuBarBinding(Container& owner, QMenuBar& bar) : m_owner(&owner) {
    // Qt flips a checkable entry's mark on a click by itself; the model's mark is shown again
    // afterwards, whether or not the handler changed it.
    const auto click = [this](Menu& entry) {
        if (m_owner == nullptr) return;
        Guarded(entry.Name().c_str(), [&] { entry.UserClick(); });
        // The handler may have unloaded the form and so detached this binding; m_owner is then
        // null and Sync returns at once.
        Sync();
    };
    for (const auto& title : owner.Menus()) {
        QMenu* menu = bar.addMenu(QString());
        AddEntries(*menu, *title, m_actions, click);
        m_actions.emplace_back(title.get(), menu->menuAction());
    }
    m_connection = owner.MenusChanged().Connect([this] { Sync(); });
    Sync();
}

MenuBarBinding::~MenuBarBinding() { Detach(); }

void MenuBarBinding::Sync() {
    if (m_owner == nullptr) return;
    for (auto& [menu, action] : m_actions) ShowEntry(*menu, *action);
}

void MenuBarBinding::Detach() {
    // The destructor calls this again after an explicit Detach; the null owner keeps it from
    // disconnecting twice.
    if (m_owner == nullptr) return;
    m_owner->MenusChanged().Disconnect(m_connection);
    m_owner = nullptr;
}

void ExecPopup(Menu& menu, const QPoint& globalPosition) {
    QMenu popup;
    Entries entries;
    Menu* chosen = nullptr;
    AddEntries(popup, menu, entries, [&](Menu& entry) { chosen = &entry; });
    popup.exec(globalPosition);
    // Still null when the pop-up was dismissed without a choice.
    if (chosen != nullptr) chosen->UserClick();
}

}  // namespace zent::ui::qt
