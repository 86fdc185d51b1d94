/*
 * Shows a UserControl inside a Qt widget through a child view that fills it. Changes of the
 * control make the view sync its area, and Qt resizes travel back to the control in twips. The two
 * connections last until Detach cuts them.
 */
#include "zent/ui/qt/QtUserControlWidget.h"

#include "QtGuard.h"
#include "zent/ui/Twips.h"

namespace zent::ui::qt {

QtUserControlWidget::QtUserControlWidget(UserControl& control, QWidget* parent)
    : QWidget(parent), m_control(&control), m_view(new QtContainerView(control, this)) {
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    m_changed = control.Changed().Connect([this] { m_view->SyncArea(); });
    m_destroying = control.Destroying().Connect([this] { Detach(); });
    resize(control.ClientWidthPixels(), control.ClientHeightPixels());
    m_view->setGeometry(rect());
}

QtUserControlWidget::~QtUserControlWidget() { Detach(); }

// Runs when the control is destroyed or from this destructor, whichever comes first; the null
// m_control then turns the second call into a no-op.
void QtUserControlWidget::Detach() {
    if (m_control == nullptr) return;
    m_control->Changed().Disconnect(m_changed);
    m_control->Destroying().Disconnect(m_destroying);
    m_view->Detach();
    m_control = nullptr;
}

void QtUserControlWidget::resizeEvent(QResizeEvent*) {
    m_view->setGeometry(rect());
    // After detaching, the view still follows the widget but there is no control left to resize.
    if (m_control == nullptr) return;
    Guarded("user control resize", [this] {
        m_control->Resize(PixelsToTwips(width()), PixelsToTwips(height()));
    });
}

}  // namespace zent::ui::qt
