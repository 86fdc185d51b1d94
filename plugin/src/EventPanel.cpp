/*
 * Lays out a control in which one outer frame holds a parameter frame, a picture and the event
 * table. The constructor sets parents and fixed positions, then calls the resize handler once so
 * that the table gets its first size. Parameter rows are added afterwards: AddCaptionLabel opens a
 * row, and AddValueLabel puts its label beside the latest caption. The two share the counter
 * m_labelRows, so the order of the calls decides the layout.
 */
#include "zent/plugin/EventPanel.h"

#include "zent/plugin/EventRows.h"

#include <algorithm>

namespace zent::plugin {
namespace {

constexpr int kFrame2Left = 120;
constexpr int kFrame2Top = 120;
constexpr int kFrame2Width = 4620;
constexpr int kFirstRowTop = 270;
constexpr int kRowStep = 270;
constexpr int kRowHeight = 255;
constexpr int kCaptionLeft = 150;
constexpr int kCaptionWidth = 1800;
constexpr int kValueLeft = 2010;
constexpr int kValueWidth = 2460;
constexpr int kTableLeft = 120;
constexpr int kTableTop = 1800;

}  // namespace

EventPanel::EventPanel(ui::UiHost& host, std::string pictureName)
    : UserControl(host, "Zent"), m_pictureName(std::move(pictureName)) {
    Frame.SetCaption("");
    Frame2.SetParent(Frame);
    Frame2.SetCaption("Infrared Interface Parameters ");
    Frame2.Move(kFrame2Left, kFrame2Top, kFrame2Width, kFirstRowTop);
    Picture.SetParent(Frame);
    Picture.Move(kFrame2Left + kFrame2Width + 180, kFrame2Top + 120, 1440, 1440);
    ListView1.SetParent(Frame);
    ListView1.SetLeft(kTableLeft);
    ListView1.SetTop(kTableTop);
    RightClickMenu.SetVisible(false);
    ListView1.OnMouseDown = [this](ui::MouseButton button, int, int, int) {
        ListView1_MouseDown(button);
    };
    UserControl_Resize();
}

ui::Label& EventPanel::AddCaptionLabel(const std::string& name, const std::string& caption) {
    ui::Label& label = Add<ui::Label>(name);
    label.SetParent(Frame2);
    label.SetCaption(caption);
    // The first caption lies at 270 and the second at 540, as the counter goes up only after the
    // move.
    label.Move(kCaptionLeft, kFirstRowTop + kRowStep * m_labelRows, kCaptionWidth, kRowHeight);
    ++m_labelRows;
    // Frame2 grows with its rows: two of them make it 270 + 270 * 2 + 90 = 900 high.
    Frame2.SetHeight(kFirstRowTop + kRowStep * m_labelRows + 90);
    return label;
}

ui::Label& EventPanel::AddValueLabel(const std::string& name) {
    ui::Label& label = Add<ui::Label>(name);
    label.SetParent(Frame2);
    label.SetCaption(name);
    // The caption has already raised the counter, hence the minus one; before any caption the
    // value falls on the first row.
    label.Move(kValueLeft, kFirstRowTop + kRowStep * std::max(0, m_labelRows - 1), kValueWidth,
               kRowHeight);
    return label;
}

void EventPanel::UserControl_Resize() {
    Frame.Move(0, 0, ScaleWidth(), ScaleHeight());
    ListView1.SetWidth(std::max(0, Frame.Width() - kTableWidthMargin));
    ListView1.SetHeight(std::max(0, Frame.Height() - kTableHeightMargin));
    // Fitted last, because the fit reads the table's new width.
    FitEventColumns(ListView1);
}

void EventPanel::ListView1_MouseDown(ui::MouseButton button) {
    if (button == ui::MouseButton::Right) PopupMenu(RightClickMenu);
}

}  // namespace zent::plugin
