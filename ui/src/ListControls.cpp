/*
 * Implements the list behind combo boxes and list boxes: items counted from 0 and a chosen index,
 * with -1 for none. Adding and removing items shifts the index so that it stays on the same item.
 * OnClick runs when the index is set to a new value or a person picks a row, not when items move.
 */
#include "zent/ui/ListControls.h"

#include "zent/ui/UiError.h"

namespace zent::ui {

ListControl::ListControl(ControlKey key, Container& owner, std::string name, int index)
    : Control(key, owner, std::move(name), index, kWindowBackground, kWindowText) {
    KeepDesign(m_state);
}

int ListControl::ListCount() const {
    Touch();
    return static_cast<int>(m_state.now.items.size());
}

const std::string& ListControl::List(int index) const {
    Touch();
    // For an empty list the last index is -1, so each index is refused.
    CheckIndex(index, ListCount() - 1);
    return m_state.now.items[static_cast<size_t>(index)];
}

int ListControl::ListIndex() const {
    Touch();
    return m_state.now.listIndex;
}

void ListControl::SetListIndex(int index) {
    // -1 skips the check because it clears the choice.
    if (index != -1) CheckIndex(index, ListCount() - 1);
    if (Assign(m_state.now.listIndex, index) && OnClick) OnClick();
}

std::string ListControl::Text() const {
    // ListIndex touches the control, so the items are read only after any loading.
    const int index = ListIndex();
    return index < 0 ? std::string() : m_state.now.items[static_cast<size_t>(index)];
}

void ListControl::AddItem(std::string text, int index) {
    Touch();
    auto& items = m_state.now.items;
    if (index == -1) index = static_cast<int>(items.size());
    // The limit is the size itself, not the last index: with three items, index 3 appends and 4
    // throws.
    CheckIndex(index, static_cast<int>(items.size()));
    items.insert(items.begin() + index, std::move(text));
    // With item 2 chosen, inserting at 1 moves the choice to 3. No choice, -1, is below each valid
    // index and stays.
    if (m_state.now.listIndex >= index) ++m_state.now.listIndex;
    NotifyChanged();
}

void ListControl::RemoveItem(int index) {
    Touch();
    CheckIndex(index, ListCount() - 1);
    m_state.now.items.erase(m_state.now.items.begin() + index);
    // Removing the chosen item leaves none chosen; removing an earlier one moves the index down by
    // one.
    if (m_state.now.listIndex == index)
        m_state.now.listIndex = -1;
    else if (m_state.now.listIndex > index)
        --m_state.now.listIndex;
    NotifyChanged();
}

void ListControl::Clear() {
    Touch();
    m_state.now = State{};
    NotifyChanged();
}

bool ListControl::UserSelect(int index) {
    if (!CanTakeUserInput()) return false;
    CheckIndex(index, ListCount() - 1);
    // SetListIndex is silent when the index stays the same, so a repeated pick has to run OnClick
    // here.
    if (index == ListIndex()) {
        if (OnClick) OnClick();
    } else {
        SetListIndex(index);
    }
    return true;
}

void ListControl::CheckIndex(int index, int last) const {
    if (index < 0 || index > last)
        throw InvalidPropertyValue(Name() + ": list index " + std::to_string(index) +
                                   " is outside 0.." + std::to_string(last));
}

ComboBox::ComboBox(ControlKey key, Container& owner, std::string name, int index)
    : ListControl(key, owner, std::move(name), index) {}

ListBox::ListBox(ControlKey key, Container& owner, std::string name, int index)
    : ListControl(key, owner, std::move(name), index) {}

}  // namespace zent::ui
