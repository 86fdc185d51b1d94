// Labels, text boxes, buttons, frames and picture boxes.
#pragma once

#include <functional>
#include <string>

#include "zent/ui/Control.h"
#include "zent/ui/DrawingSurface.h"

namespace zent::ui {

class Label : public CaptionedControl {
public:
    Label(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::Label; }
};

class TextBox : public Control {
public:
    TextBox(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::TextBox; }

    const std::string& Text() const;
    // Runs OnChange when the text differs from what the box held.
    void SetText(std::string text);

    // A locked box shows its text but takes no typing.
    bool Locked() const;
    void SetLocked(bool locked);

    // What a person does: replace the text by typing. Refused when locked or unreachable.
    bool UserType(std::string text);

    std::function<void()> OnChange;

private:
    struct State {
        std::string text;
        bool locked = false;
    };
    Designed<State> m_state;
};

class CommandButton : public CaptionedControl {
public:
    CommandButton(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::CommandButton; }

    // What a person does: press the button. Runs OnClick.
    bool UserClick();

    // The dialog keys: Enter in the form presses its default button, Escape its cancel button.
    bool Default() const { return m_default; }
    void SetDefault(bool on) { m_default = on; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool on) { m_cancel = on; }

    std::function<void()> OnClick;

private:
    bool m_default = false;
    bool m_cancel = false;
};

// Presses the form's default (Enter) or cancel (Escape) button as a person would; false when
// the container has none that takes input now.
bool PressDefaultButton(Container& form);
bool PressCancelButton(Container& form);

// A frame groups controls under a caption; an empty caption draws the border alone.
class Frame : public CaptionedControl {
public:
    Frame(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::Frame; }
};

// A picture box shows an image file and can be drawn on; it can also hold other controls.
class PictureBox : public Control {
public:
    PictureBox(ControlKey key, Container& owner, std::string name, int index);
    ControlKind Kind() const override { return ControlKind::PictureBox; }

    // Path of the image file shown, empty for none.
    const std::string& Picture() const;
    void SetPicture(std::string path);

    DrawingSurface& Surface();

protected:
    void DesignRestored() override { m_surface.Reset(); }

private:
    Designed<std::string> m_picture;
    DrawingSurface m_surface;
};

}  // namespace zent::ui
