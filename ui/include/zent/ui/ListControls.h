// Drop-down lists (ComboBox) and list boxes (ListBox): a list of texts and one selection.
//
// ListIndex is 0-based, -1 for none. Setting it in code runs OnClick when it changes (the
// change rule); setting the index it already has runs nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "zent/ui/Control.h"

namespace zent::ui {

class ListControl : public Control {
public:
    int ListCount() const;
    const std::string& List(int index) const;  // throws InvalidPropertyValue out of range
    int ListIndex() const;
    // -1 clears the selection; any index outside -1..ListCount-1 throws InvalidPropertyValue.
    void SetListIndex(int index);

    // Text of the selected item, empty when nothing is selected.
    std::string Text() const;

    // Adds at the end, or before position `index` (0..ListCount). Inserting before the
    // selected item keeps that item selected (its index moves up by one) without OnClick.
    void AddItem(std::string text, int index = -1);
    // Removing the selected item leaves nothing selected, without OnClick.
    void RemoveItem(int index);
    // Empties the list and the selection, without OnClick.
    void Clear();

    // What a person does: pick an item. Picking runs OnClick even when the item was already
    // selected, as a click on a list does.
    bool UserSelect(int index);

    std::function<void()> OnClick;

protected:
    ListControl(ControlKey key, Container& owner, std::string name, int index);

private:
    void CheckIndex(int index, int last) const;

    struct State {
        std::vector<std::string> items;
        int listIndex = -1;
    };
    Designed<State> m_state;
};

// A drop-down list: a person can only choose one of its items.
class ComboBox : public ListControl {
public:
    ComboBox(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::ComboBox; }
};

class ListBox : public ListControl {
public:
    ListBox(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::ListBox; }
};

}  // namespace zent::ui
