// A horizontal scroll bar. Min is the value at the left end and Max at the right end; Max may
// be below Min, and moving the thumb to the right then lowers the value.
#pragma once

#include <functional>
#include <string>

#include "zent/ui/Control.h"

namespace zent::ui {

class HScrollBar : public Control {
public:
    HScrollBar(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::HScrollBar; }

    int Min() const;
    int Max() const;
    int Value() const;
    int SmallChange() const;
    int LargeChange() const;

    // A new end that leaves Value outside the range moves Value to the nearest end, which
    // runs OnChange like any change of the value.
    void SetMin(int value);
    void SetMax(int value);
    // Runs OnChange when the value changes; a value outside the range throws
    // InvalidPropertyValue.
    void SetValue(int value);
    void SetSmallChange(int value);
    void SetLargeChange(int value);

    // What a person does: drag or click the bar to a value (kept inside the range).
    bool UserScroll(int value);

    std::function<void()> OnChange;

private:
    int Low() const;
    int High() const;
    void ClampValue();

    struct State {
        int min = 0;
        int max = 32767;
        int value = 0;
        int smallChange = 1;
        int largeChange = 1;
    };
    Designed<State> m_state;
};

}  // namespace zent::ui
