/*
 * Works out where a window should lie within a screen's available area and moves it there.
 * PlaceOver and KeepOnScreen take the size with frame from OuterSize and the screen from
 * AvailableArea, and Fit then limits each axis on its own. An invalid rectangle means that there
 * is no owner or no known screen.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zent::ui::qt {
namespace {

int Fit(int start, int length, int areaStart, int areaLength) {
    // With an area of 0 to 1000 and a length of 300, last is 700, so a start of 900 becomes 700. A
    // window longer than the area gets last equal to areaStart, which keeps its top-left corner in
    // view and the bounds of clamp in order.
    const int last = areaStart + std::max(0, areaLength - length);
    return std::clamp(start, areaStart, last);
}

QRect AvailableArea(const QWidget* near) {
    QScreen* screen = near != nullptr ? near->screen() : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The window with its frame. Before it is first shown its frame is not known yet: the owner's
// frame (the same window manager's) stands in for it.
QSize OuterSize(const QWidget& window, const QWidget* owner = nullptr) {
    if (window.testAttribute(Qt::WA_WState_Created) && window.isVisible())
        return window.frameGeometry().size();
    const QSize frame = owner != nullptr ? owner->frameGeometry().size() - owner->size() : QSize();
    // A default QSize is -1 by -1, so without an owner the frame must be raised to 0 or the window
    // would count as a pixel too small.
    return window.size() + frame.expandedTo(QSize(0, 0));
}

}  // namespace

QPoint CentredWithin(const QSize& size, const QRect& owner, const QRect& area) {
    // Without a valid owner the window is centred in the area itself.
    const QRect around = owner.isValid() ? owner : area;
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(around.center());
    if (!area.isValid()) return placed.topLeft();
    return {Fit(placed.left(), size.width(), area.left(), area.width()),
            Fit(placed.top(), size.height(), area.top(), area.height())};
}

void PlaceOver(QWidget& window, const QWidget* owner) {
    const QRect ownerFrame = owner != nullptr ? owner->frameGeometry() : QRect();
    window.move(CentredWithin(OuterSize(window, owner), ownerFrame,
                              AvailableArea(owner ? owner : &window)));
}

void KeepOnScreen(QWidget& window) {
    const QRect area = AvailableArea(&window);
    if (!area.isValid()) return;
    const QSize size = OuterSize(window);
    window.move(Fit(window.x(), size.width(), area.left(), area.width()),
                Fit(window.y(), size.height(), area.top(), area.height()));
}

}  // namespace zent::ui::qt
