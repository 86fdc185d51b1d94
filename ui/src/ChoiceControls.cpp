/*
 * Implements check boxes and option buttons, whose setters serve both program code and a person's
 * clicks. SetValue stores the value and runs OnClick on a change; for option buttons only becoming
 * chosen counts, and it first clears the others in the group.
 */
#include "zent/ui/ChoiceControls.h"

#include "zent/ui/Container.h"
#include "zent/ui/UiError.h"

namespace zent::ui {

CheckBox::CheckBox(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {
    KeepDesign(m_value);
}

int CheckBox::Value() const {
    Touch();
    return m_value.now;
}

void CheckBox::SetValue(int value) {
    if (value < kUnchecked || value > kGrayed)
        throw InvalidPropertyValue(Name() + ": check box value must be 0, 1 or 2");
    if (Assign(m_value.now, value) && OnClick) OnClick();
}

bool CheckBox::UserClick() {
    if (!CanTakeUserInput()) return false;
    // Checked and grayed both turn to unchecked, so a click never yields the grayed value.
    SetValue(Value() == kUnchecked ? kChecked : kUnchecked);
    return true;
}

OptionButton::OptionButton(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {
    KeepDesign(m_value);
}

bool OptionButton::Value() const {
    Touch();
    return m_value.now;
}

void OptionButton::SetValue(bool chosen) {
    // A button being cleared stops here, which keeps ClearSiblings from starting another round and
    // OnClick from running for it.
    if (!Assign(m_value.now, chosen) || !chosen) return;
    ClearSiblings();
    if (OnClick) OnClick();
}

bool OptionButton::UserClick() {
    if (!CanTakeUserInput()) return false;
    SetValue(true);
    return true;
}

void OptionButton::ClearSiblings() {
    for (const auto& control : Owner().Controls()) {
        if (control.get() == this || control->Kind() != ControlKind::OptionButton) continue;
        auto& other = static_cast<OptionButton&>(*control);
        // Buttons with the same parent form a group; those without one share a null parent and so
        // form a group too.
        if (other.Parent() == Parent()) other.SetValue(false);
    }
}

}  // namespace zent::ui
