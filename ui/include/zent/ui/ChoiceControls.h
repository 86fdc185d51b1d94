// Check boxes and option buttons.
//
// The change rule: setting a value in code runs the same handler as the user's change when
// the value actually changes, and nothing when it does not.
#pragma once

#include <functional>
#include <string>

#include "zent/ui/Control.h"

namespace zent::ui {

constexpr int kUnchecked = 0;
constexpr int kChecked = 1;
constexpr int kGrayed = 2;

class CheckBox : public CaptionedControl {
public:
    CheckBox(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::CheckBox; }

    int Value() const;  // kUnchecked, kChecked or kGrayed
    // Runs OnClick when the value changes; a value other than 0, 1, 2 throws
    // InvalidPropertyValue.
    void SetValue(int value);

    // What a person does: a click checks an unchecked box and clears a checked or grayed one.
    bool UserClick();

    std::function<void()> OnClick;

private:
    Designed<int> m_value;
};

// Option buttons that share a parent (the same frame, picture box, or the form itself) form
// one group: choosing one clears the others.
class OptionButton : public CaptionedControl {
public:
    OptionButton(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::OptionButton; }

    bool Value() const;
    // true chooses this option, clears the others of its group and runs OnClick, when it was
    // not chosen already. false clears it without running anything (a person cannot clear an
    // option except by choosing another).
    void SetValue(bool chosen);

    // What a person does: click the option. Choosing the option already chosen runs nothing.
    bool UserClick();

    std::function<void()> OnClick;

private:
    void ClearSiblings();

    Designed<bool> m_value;
};

}  // namespace zent::ui
