// Where a new window opens: over the window it belongs to, and whole on that screen. A window
// the window manager places by itself lands in a screen corner, far from what it is about.
#pragma once

#include <QRect>

class QWidget;

namespace zent::ui::qt {

// The top-left corner for a window of the given outer size centred over owner (the screen's
// centre without one), moved as little as needed to lie whole within area.
QPoint CentredWithin(const QSize& size, const QRect& owner, const QRect& area);

// Moves window over owner (nullptr: the screen's centre), whole on owner's screen.
void PlaceOver(QWidget& window, const QWidget* owner);

// Moves window as little as needed to lie whole on its screen.
void KeepOnScreen(QWidget& window);

}  // namespace zent::ui::qt
