#include "zent/ui/BasicControls.h"

#include "zent/ui/Twips.h"

namespace zent::ui {

Label::Label(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {}

TextBox::TextBox(ControlKey key, Container& owner, std::string name, int index)
    : Control(key, owner, std::move(name), index, kWindowBackground, kWindowText) {}

const std::string& TextBox::Text() const {
    Touch();
    return m_state.text;
}

void TextBox::SetText(std::string text) {
    if (Assign(m_state.text, std::move(text)) && OnChange) OnChange();
}

bool TextBox::Locked() const {
    Touch();
    return m_state.locked;
}

void TextBox::SetLocked(bool locked) { Assign(m_state.locked, locked); }

bool TextBox::UserType(std::string text) {
    if (!CanTakeUserInput() || Locked()) return false;
    SetText(std::move(text));
    return true;
}

void TextBox::SaveDesign() {
    Control::SaveDesign();
    m_design = m_state;
}

void TextBox::RestoreDesign() {
    m_state = m_design;
    Control::RestoreDesign();
}

CommandButton::CommandButton(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {}

bool CommandButton::UserClick() {
    if (!CanTakeUserInput()) return false;
    if (OnClick) OnClick();
    return true;
}

Frame::Frame(ControlKey key, Container& owner, std::string name, int index)
    : CaptionedControl(key, owner, std::move(name), index, kButtonFace, kButtonText) {}

PictureBox::PictureBox(ControlKey key, Container& owner, std::string name, int index)
    : Control(key, owner, std::move(name), index, kButtonFace, kButtonText),
      m_surface([this] { return std::pair{TwipsToPixels(Width()), TwipsToPixels(Height())}; },
                [this] { Touch(); }) {}

const std::string& PictureBox::Picture() const {
    Touch();
    return m_picture;
}

void PictureBox::SetPicture(std::string path) { Assign(m_picture, std::move(path)); }

DrawingSurface& PictureBox::Surface() {
    Touch();
    return m_surface;
}

void PictureBox::SaveDesign() {
    Control::SaveDesign();
    m_designPicture = m_picture;
}

void PictureBox::RestoreDesign() {
    m_picture = m_designPicture;
    m_surface.Reset();
    Control::RestoreDesign();
}

}  // namespace zent::ui
