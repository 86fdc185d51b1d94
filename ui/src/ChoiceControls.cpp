#include "zent/ui/ChoiceControls.h"

#include "zent/ui/Container.h"
#include "zent/ui/UiError.h"

namespace zent::ui {

CheckBox::CheckBox(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {}

int CheckBox::Value() const {
    Touch();
    return m_value;
}

void CheckBox::SetValue(int value) {
    if (value < kUnchecked || value > kGrayed)
        throw InvalidPropertyValue(Name() + ": check box value must be 0, 1 or 2");
    if (Assign(m_value, value) && OnClick) OnClick();
}

bool CheckBox::UserClick() {
    if (!CanTakeUserInput()) return false;
    SetValue(Value() == kUnchecked ? kChecked : kUnchecked);
    return true;
}

void CheckBox::SaveDesign() {
    CaptionedControl::SaveDesign();
    m_designValue = m_value;
}

void CheckBox::RestoreDesign() {
    m_value = m_designValue;
    CaptionedControl::RestoreDesign();
}

OptionButton::OptionButton(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {}

bool OptionButton::Value() const {
    Touch();
    return m_value;
}

void OptionButton::SetValue(bool chosen) {
    if (!Assign(m_value, chosen) || !chosen) return;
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
        if (other.Parent() == Parent()) other.SetValue(false);
    }
}

void OptionButton::SaveDesign() {
    CaptionedControl::SaveDesign();
    m_designValue = m_value;
}

void OptionButton::RestoreDesign() {
    m_value = m_designValue;
    CaptionedControl::RestoreDesign();
}

}  // namespace zent::ui
