/*
 * Stores a control's size in twips and its background colour, and notifies only when one of them
 * really changes.
 */
#include "zent/ui/UserControl.h"

#include <algorithm>

#include "zent/ui/Twips.h"

namespace zent::ui {

UserControl::UserControl(UiHost& host, std::string name) : Container(host, std::move(name)) {}

void UserControl::Resize(int width, int height) {
    // Clamped before the comparison, so Resize(-5, 0) on a control of size 0 by 0 changes nothing.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    NotifyChanged();
    // Runs last, so the handler already sees the new size.
    UserControl_Resize();
}

void UserControl::SetBackColor(Color color) {
    if (color == m_backColor) return;
    m_backColor = color;
    NotifyChanged();
}

int UserControl::ClientWidthPixels() const { return TwipsToPixels(m_width); }
int UserControl::ClientHeightPixels() const { return TwipsToPixels(m_height); }

}  // namespace zent::ui
