/*
 * Holds a scroll bar's range, value and step sizes, and keeps the value within the range. Code and
 * user input both end in SetValue, which checks the range, stores the value and raises OnChange on
 * a real change. Moving either end of the range clamps the value through the same path.
 */
#include "zent/ui/ScrollBar.h"

#include <algorithm>

#include "zent/ui/UiError.h"

namespace zent::ui {

HScrollBar::HScrollBar(ControlKey key, Container& owner, std::string name, int index)
    : Control(key, owner, std::move(name), index, kButtonFace, kButtonText) {
    KeepDesign(m_state);
}

int HScrollBar::Min() const { Touch(); return m_state.now.min; }
int HScrollBar::Max() const { Touch(); return m_state.now.max; }
int HScrollBar::Value() const { Touch(); return m_state.now.value; }
int HScrollBar::SmallChange() const { Touch(); return m_state.now.smallChange; }
int HScrollBar::LargeChange() const { Touch(); return m_state.now.largeChange; }

// The ends may be reversed: Min 100 with Max 0 gives Low 0 and High 100, so range checks use these
// two instead of Min and Max.
int HScrollBar::Low() const { return std::min(m_state.now.min, m_state.now.max); }
int HScrollBar::High() const { return std::max(m_state.now.min, m_state.now.max); }

void HScrollBar::SetMin(int value) {
    // A value left outside the new range is pulled to its nearest end. With Max 100 and value 20,
    // raising Min from 0 to 30 makes the value 30 and raises OnChange.
    if (Assign(m_state.now.min, value)) ClampValue();
}

void HScrollBar::SetMax(int value) {
    if (Assign(m_state.now.max, value)) ClampValue();
}

void HScrollBar::ClampValue() { SetValue(std::clamp(m_state.now.value, Low(), High())); }

void HScrollBar::SetValue(int value) {
    Touch();
    // Throws before anything is stored, so a rejected value leaves the old one in place and raises
    // no event.
    if (value < Low() || value > High())
        throw InvalidPropertyValue(Name() + ": scroll value " + std::to_string(value) +
                                   " is outside " + std::to_string(Low()) + ".." +
                                   std::to_string(High()));
    if (Assign(m_state.now.value, value) && OnChange) OnChange();
}

void HScrollBar::SetSmallChange(int value) {
    if (value < 1) throw InvalidPropertyValue(Name() + ": SmallChange below 1");
    Assign(m_state.now.smallChange, value);
}

void HScrollBar::SetLargeChange(int value) {
    if (value < 1) throw InvalidPropertyValue(Name() + ": LargeChange below 1");
    Assign(m_state.now.largeChange, value);
}

bool HScrollBar::UserScroll(int value) {
    if (!CanTakeUserInput()) return false;
    // User input is clamped, not rejected: 120 in a range of 0 to 100 becomes 100. The result is
    // true even when the value stays the same.
    SetValue(std::clamp(value, Low(), High()));
    return true;
}

}  // namespace zent::ui
