// A user control embedded in a host's own window: the host lays this widget out, and each
// new size goes to the control as its resize.
#pragma once

#include <QWidget>

#include "zent/ui/UserControl.h"
#include "zent/ui/qt/QtContainerView.h"

namespace zent::ui::qt {

class QtUserControlWidget : public QWidget {
public:
    QtUserControlWidget(UserControl& control, QWidget* parent = nullptr);
    ~QtUserControlWidget() override;

    QtContainerView& View() const { return *m_view; }
    QWidget* WidgetOf(const Control& control) const { return m_view->WidgetOf(control); }
    void Detach();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    UserControl* m_control;
    QtContainerView* m_view;
    int m_changed = 0;
    int m_destroying = 0;
};

}  // namespace zent::ui::qt
