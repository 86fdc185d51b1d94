// Menu entries: a form's menu bar and its pop-up menus are trees of these. A caption of "-"
// makes the entry a separator line; an '&' marks the access key.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zent/ui/Designed.h"
#include "zent/ui/Signal.h"

namespace zent::ui {

class Container;

class Menu {
public:
    Menu(Container& owner, std::string name, std::string caption);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const std::string& Name() const { return m_name; }
    Container& Owner() const { return m_owner; }

    const std::string& Caption() const;
    void SetCaption(std::string caption);
    bool Checked() const;
    void SetChecked(bool checked);  // runs nothing
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool IsSeparator() const;

    // Adds an entry below this one (a menu bar title gets its entries, an entry its submenu).
    Menu& Add(std::string name, std::string caption);
    const std::vector<std::unique_ptr<Menu>>& Items() const { return m_items; }
    // This entry or one below it with the given name, nullptr when none.
    Menu* Find(const std::string& name);

    // What a person does: choose the entry. Runs OnClick when it is visible and enabled.
    bool UserClick();

    std::function<void()> OnClick;

    void SaveDesign();
    void RestoreDesign();

private:
    void Touch() const;
    template <class T>
    void Assign(T& field, T value);

    struct State {
        std::string caption;
        bool checked = false;
        bool enabled = true;
        bool visible = true;
    };
    Container& m_owner;
    std::string m_name;
    Designed<State> m_state;
    std::vector<std::unique_ptr<Menu>> m_items;
};

}  // namespace zent::ui
