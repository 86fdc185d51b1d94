// Menus as Qt actions: a form's menu bar, kept in step with the model's entries in place
// (entries are made at design time, so the tree never changes under a shown window), and
// pop-up menus built for one showing.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>
#include <vector>

#include "zent/ui/Container.h"
#include "zent/ui/Menu.h"

namespace zent::ui::qt {

class MenuBarBinding {
public:
    MenuBarBinding(Container& owner, QMenuBar& bar);
    ~MenuBarBinding();
    MenuBarBinding(const MenuBarBinding&) = delete;
    MenuBarBinding& operator=(const MenuBarBinding&) = delete;

    void Sync();
    void Detach();

private:
    Container* m_owner;
    std::vector<std::pair<Menu*, QAction*>> m_actions;
    int m_connection = 0;
};

// Shows menu's entries as a pop-up at a global position; returns after the choice, whose
// OnClick runs once the pop-up has closed.
void ExecPopup(Menu& menu, const QPoint& globalPosition);

}  // namespace zent::ui::qt
