/*
 * Implements the simple controls: captions, a text box, buttons, frames and a picture box with a
 * surface to draw on. The User methods stand for a person's input: they return false when
 * CanTakeUserInput refuses, and otherwise use the same setters and handlers as program code. The
 * default and cancel keys of a form end in UserClick as well.
 */
#include "zent/ui/BasicControls.h"

#include "zent/ui/Container.h"
#include "zent/ui/Twips.h"

namespace zent::ui {

Label::Label(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {}

TextBox::TextBox(ControlKey key, Container& owner, std::string name, int index)
    : Control(key, owner, std::move(name), index, kWindowBackground, kWindowText) {
    KeepDesign(m_state);
}

const std::string& TextBox::Text() const {
    Touch();
    return m_state.now.text;
}

void TextBox::SetText(std::string text) {
    // OnChange runs only if Assign reports a change, and after it, so setting the same text again
    // stays silent.
    if (Assign(m_state.now.text, std::move(text)) && OnChange) OnChange();
}

bool TextBox::Locked() const {
    Touch();
    return m_state.now.locked;
}

void TextBox::SetLocked(bool locked) { Assign(m_state.now.locked, locked); }

bool TextBox::UserType(std::string text) {
    // Locking stops a person's typing only; SetText does not look at it.
    if (!CanTakeUserInput() || Locked()) return false;
    SetText(std::move(text));
    return true;
}

CommandButton::CommandButton(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {}

bool CommandButton::UserClick() {
    if (!CanTakeUserInput()) return false;
    if (OnClick) OnClick();
    return true;
}

namespace {

// The member pointer chooses which mark to look for. The first marked button that can take input
// is pressed, so a disabled or hidden one does not block a later one. The loop ends with the
// click, because the handler may change the form's controls.
bool PressButton(Container& form, bool (CommandButton::*marked)() const) {
    for (const auto& control : form.Controls()) {
        auto* button = dynamic_cast<CommandButton*>(control.get());
        if (button != nullptr && (button->*marked)() && button->CanTakeUserInput())
            return button->UserClick();
    }
    return false;
}

}  // namespace

bool PressDefaultButton(Container& form) { return PressButton(form, &CommandButton::Default); }
bool PressCancelButton(Container& form) { return PressButton(form, &CommandButton::Cancel); }

Frame::Frame(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {}

// The surface gets functions rather than numbers, so its size is worked out from the current width
// and height at each request, and using it touches the control.
PictureBox::PictureBox(ControlKey key, Container& owner, std::string name, int index)
    : Control(key, owner, std::move(name), index, kButtonFace, kButtonText),
      m_surface([this] { return std::pair{TwipsToPixels(Width()), TwipsToPixels(Height())}; },
                [this] { Touch(); }) {
    KeepDesign(m_picture);
}

const std::string& PictureBox::Picture() const {
    Touch();
    return m_picture.now;
}

void PictureBox::SetPicture(std::string path) { Assign(m_picture.now, std::move(path)); }

DrawingSurface& PictureBox::Surface() {
    Touch();
    return m_surface;
}

}  // namespace zent::ui
