#include "zent/ui/Control.h"

#include "zent/ui/Container.h"
#include "zent/ui/UiError.h"

namespace zent::ui {

Control::Control(ControlKey, Container& owner, std::string name, int index, Color backColor,
                 Color foreColor)
    : m_owner(owner), m_name(std::move(name)), m_index(index) {
    m_common.backColor = backColor;
    m_common.foreColor = foreColor;
}

void Control::Touch() const { m_owner.Touch(); }

void Control::SetParent(Control& container) {
    if (container.Kind() != ControlKind::Frame && container.Kind() != ControlKind::PictureBox)
        throw InvalidPropertyValue(m_name + ": only a frame or a picture box can hold controls");
    if (&container.Owner() != &m_owner)
        throw InvalidPropertyValue(m_name + ": the container belongs to another form");
    for (const Control* up = &container; up != nullptr; up = up->Parent())
        if (up == this) throw InvalidPropertyValue(m_name + ": a control cannot hold itself");
    Touch();
    m_parent = &container;
    NotifyChanged();
}

bool Control::Visible() const { Touch(); return m_common.visible; }
void Control::SetVisible(bool visible) { Assign(m_common.visible, visible); }
bool Control::Enabled() const { Touch(); return m_common.enabled; }
void Control::SetEnabled(bool enabled) { Assign(m_common.enabled, enabled); }
Color Control::BackColor() const { Touch(); return m_common.backColor; }
void Control::SetBackColor(Color color) { Assign(m_common.backColor, color); }
Color Control::ForeColor() const { Touch(); return m_common.foreColor; }
void Control::SetForeColor(Color color) { Assign(m_common.foreColor, color); }
const std::string& Control::ToolTipText() const { Touch(); return m_common.toolTipText; }
void Control::SetToolTipText(std::string text) { Assign(m_common.toolTipText, std::move(text)); }

int Control::Left() const { Touch(); return m_common.left; }
int Control::Top() const { Touch(); return m_common.top; }
int Control::Width() const { Touch(); return m_common.width; }
int Control::Height() const { Touch(); return m_common.height; }
void Control::SetLeft(int twips) { Assign(m_common.left, twips); }
void Control::SetTop(int twips) { Assign(m_common.top, twips); }
void Control::SetWidth(int twips) {
    if (twips < 0) throw InvalidPropertyValue(m_name + ": width below 0");
    Assign(m_common.width, twips);
}
void Control::SetHeight(int twips) {
    if (twips < 0) throw InvalidPropertyValue(m_name + ": height below 0");
    Assign(m_common.height, twips);
}

void Control::Move(int left, int top, int width, int height) {
    if (width < 0 || height < 0) throw InvalidPropertyValue(m_name + ": size below 0");
    Touch();
    const Common before = m_common;
    m_common.left = left;
    m_common.top = top;
    m_common.width = width;
    m_common.height = height;
    if (before.left != left || before.top != top || before.width != width ||
        before.height != height)
        NotifyChanged();
}

bool Control::CanTakeUserInput() const {
    for (const Control* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return m_owner.Visible() && m_owner.Enabled();
}

const std::string& CaptionedControl::Caption() const {
    Touch();
    return m_caption;
}

void CaptionedControl::SetCaption(std::string caption) { Assign(m_caption, std::move(caption)); }

}  // namespace zent::ui
