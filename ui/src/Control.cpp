/*
 * Implements what controls have in common: place, size, colours, visibility, the chain of parents,
 * and saving and restoring the design. Getters call Touch first, which goes to the owner and may
 * load it, so even a read can run load code. Setters hand the field and its new value to Assign,
 * while Move and SetParent touch, store and notify by themselves.
 */
#include "zent/ui/Control.h"

#include "zent/ui/Container.h"
#include "zent/ui/UiError.h"

namespace zent::ui {

Control::Control(ControlKey, Container& owner, std::string name, int index, Color backColor,
                 Color foreColor)
    : m_owner(owner), m_name(std::move(name)), m_index(index) {
    m_common.now.backColor = backColor;
    m_common.now.foreColor = foreColor;
    KeepDesign(m_common);
}

void Control::SaveDesign() {
    for (DesignPart* part : m_designParts) part->Save();
}

void Control::RestoreDesign() {
    for (DesignPart* part : m_designParts) part->Restore();
    // This hook runs once all parts are back and before listeners hear of it, so a derived class
    // can drop what is not part of the design; ListView forgets its rows here.
    DesignRestored();
    NotifyChanged();
}

void Control::Touch() const { m_owner.Touch(); }

void Control::SetParent(Control& container) {
    // All three checks come before anything is stored, so a refused container leaves the old
    // parent in place.
    if (container.Kind() != ControlKind::Frame && container.Kind() != ControlKind::PictureBox)
        throw InvalidPropertyValue(m_name + ": only a frame or a picture box can hold controls");
    if (&container.Owner() != &m_owner)
        throw InvalidPropertyValue(m_name + ": the container belongs to another form");
    // If frame A holds frame B, A.SetParent(B) climbs from B to A and throws. Letting it through
    // would close a loop, and walks up the parents such as the one in CanTakeUserInput might never
    // end.
    for (const Control* up = &container; up != nullptr; up = up->Parent())
        if (up == this) throw InvalidPropertyValue(m_name + ": a control cannot hold itself");
    // Load code runs now, before the new parent is stored, so it cannot overwrite it.
    Touch();
    m_parent = &container;
    NotifyChanged();
}

bool Control::Visible() const { Touch(); return m_common.now.visible; }
void Control::SetVisible(bool visible) { Assign(m_common.now.visible, visible); }
bool Control::Enabled() const { Touch(); return m_common.now.enabled; }
void Control::SetEnabled(bool enabled) { Assign(m_common.now.enabled, enabled); }
Color Control::BackColor() const { Touch(); return m_common.now.backColor; }
void Control::SetBackColor(Color color) { Assign(m_common.now.backColor, color); }
Color Control::ForeColor() const { Touch(); return m_common.now.foreColor; }
void Control::SetForeColor(Color color) { Assign(m_common.now.foreColor, color); }
const std::string& Control::ToolTipText() const { Touch(); return m_common.now.toolTipText; }
void Control::SetToolTipText(std::string text) { Assign(m_common.now.toolTipText, std::move(text)); }

int Control::Left() const { Touch(); return m_common.now.left; }
int Control::Top() const { Touch(); return m_common.now.top; }
int Control::Width() const { Touch(); return m_common.now.width; }
int Control::Height() const { Touch(); return m_common.now.height; }
// Positions may be negative; only width and height have a lower limit.
void Control::SetLeft(int twips) { Assign(m_common.now.left, twips); }
void Control::SetTop(int twips) { Assign(m_common.now.top, twips); }
void Control::SetWidth(int twips) {
    // Zero is allowed.
    if (twips < 0) throw InvalidPropertyValue(m_name + ": width below 0");
    Assign(m_common.now.width, twips);
}
void Control::SetHeight(int twips) {
    if (twips < 0) throw InvalidPropertyValue(m_name + ": height below 0");
    Assign(m_common.now.height, twips);
}

void Control::Move(int left, int top, int width, int height) {
    // Both sizes are checked before any field changes, so a refused move leaves the control as it
    // was.
    if (width < 0 || height < 0) throw InvalidPropertyValue(m_name + ": size below 0");
    // Loading may itself move the control, so it must happen before the old values are copied for
    // the comparison.
    Touch();
    const Common before = m_common.now;
    m_common.now.left = left;
    m_common.now.top = top;
    m_common.now.width = width;
    m_common.now.height = height;
    // Comparing all four values at the end gives one notification for the whole move, and none if
    // nothing changed.
    if (before.left != left || before.top != top || before.width != width ||
        before.height != height)
        NotifyChanged();
}

bool Control::CanTakeUserInput() const {
    // The walk starts at the control itself and goes up through its parents, so an enabled button
    // in a disabled frame takes no input. The owner has the last word.
    for (const Control* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return m_owner.Visible() && m_owner.Enabled();
}

CaptionedControl::CaptionedControl(ControlKey key, Container& owner, std::string name, int index,
                                   Color backColor, Color foreColor)
    : Control(key, owner, std::move(name), index, backColor, foreColor) {
    KeepDesign(m_caption);
}

const std::string& CaptionedControl::Caption() const {
    Touch();
    return m_caption.now;
}

void CaptionedControl::SetCaption(std::string caption) { Assign(m_caption.now, std::move(caption)); }

}  // namespace zent::ui
