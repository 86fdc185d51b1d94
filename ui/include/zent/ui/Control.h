// The common part of every control: identity, placement in twips, colours, visibility.
//
// Every public member that reads or writes a property "touches" the control's owner; touching
// a form that is not loaded yet runs its load first (see Container). A setter that changes
// something emits Changed() so that a front end can show the new state.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zent/ui/Color.h"
#include "zent/ui/Designed.h"
#include "zent/ui/Signal.h"

namespace zent::ui {

class Container;

enum class ControlKind {
    Label,
    TextBox,
    CheckBox,
    OptionButton,
    ComboBox,
    ListBox,
    CommandButton,
    Frame,
    PictureBox,
    HScrollBar,
    ListView,
};

// Only a Container makes controls; the key keeps everyone else from constructing one that
// its owner does not know.
class ControlKey {
    friend class Container;
    ControlKey() = default;
};

class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlKind Kind() const = 0;

    // Identity; reading it does not touch the owner.
    const std::string& Name() const { return m_name; }
    int Index() const { return m_index; }  // position in a control array, -1 when not in one
    Container& Owner() const { return m_owner; }

    // The frame or picture box this control sits in (its coordinates are relative to that
    // container's top-left corner), or nullptr when it sits directly on the form.
    Control* Parent() const { return m_parent; }
    void SetParent(Control& container);

    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    Color BackColor() const;
    void SetBackColor(Color color);
    Color ForeColor() const;
    void SetForeColor(Color color);
    const std::string& ToolTipText() const;
    void SetToolTipText(std::string text);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top, int width, int height);

    // Whether a person could act on it now: it, every container up to the owner, and the
    // owner are visible and enabled. User actions on a control that cannot take them do
    // nothing and return false.
    bool CanTakeUserInput() const;

    Signal& Changed() { return m_changed; }

    // The owner keeps each control's design-time state and puts it back when a form unloads.
    void SaveDesign();
    void RestoreDesign();

protected:
    Control(ControlKey, Container& owner, std::string name, int index, Color backColor,
            Color foreColor);

    void Touch() const;
    void NotifyChanged() { m_changed.Emit(); }
    // Registers state of a control kind that goes back to its design value on unload.
    void KeepDesign(DesignPart& part) { m_designParts.push_back(&part); }
    // Runs after the design state is back, for what is not a copy of it (rows, drawings).
    virtual void DesignRestored() {}

    // Sets a field after touching the owner; emits Changed() only when the value differs.
    // Returns whether it changed.
    template <class T, class U>
    bool Assign(T& field, U&& value) {
        Touch();
        if (field == value) return false;
        field = std::forward<U>(value);
        NotifyChanged();
        return true;
    }

private:
    struct Common {
        bool visible = true;
        bool enabled = true;
        Color backColor = kButtonFace;
        Color foreColor = kButtonText;
        std::string toolTipText;
        int left = 0;
        int top = 0;
        int width = 1215;
        int height = 255;
    };

    Container& m_owner;
    std::string m_name;
    int m_index;
    Control* m_parent = nullptr;
    Designed<Common> m_common;
    std::vector<DesignPart*> m_designParts;
    Signal m_changed;
};

// Controls that show a caption of their own (labels, buttons, boxes, frames). An '&' in the
// caption marks the access key, "&&" a literal '&'.
class CaptionedControl : public Control {
public:
    const std::string& Caption() const;
    void SetCaption(std::string caption);

protected:
    CaptionedControl(ControlKey key, Container& owner, std::string name, int index,
                     Color backColor, Color foreColor);

private:
    Designed<std::string> m_caption;
};

}  // namespace zent::ui
