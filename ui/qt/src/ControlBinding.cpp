/*
 * Carries the properties that the control kinds share (name, parent, place, colours, tip, enabled
 * and visible state) from a control to its Qt widget. The constructor subscribes to the control's
 * change notice; each notice runs Sync, which leaves the rest to the derived SyncKind. A person's
 * action comes in through FromUser and ends in the same Sync. After Detach both return without
 * touching the control.
 */
#include "ControlBinding.h"

#include <QApplication>
#include <QPalette>
#include <QSignalBlocker>

#include "QtConvert.h"
#include "QtGuard.h"

namespace zent::ui::qt {

namespace {

// Starts from the application's palette each time, so a control set back to a system colour loses
// its earlier one.
void ApplyColors(QWidget& widget, Color back, Color fore) {
    // System colours stay the style's own, so that a control looks native until the program
    // colours it.
    QPalette palette = QApplication::palette(&widget);
    if (!IsSystemColor(back)) {
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, ToQColor(back));
    }
    if (!IsSystemColor(fore)) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, ToQColor(fore));
    }
    widget.setPalette(palette);
    widget.setAutoFillBackground(!IsSystemColor(back));
}

}  // namespace

ControlBinding::ControlBinding(Control& control, QWidget* widget, ParentWidgetOf parentOf)
    : m_control(control), m_widget(widget), m_parentOf(std::move(parentOf)) {
    m_widget->setObjectName(ToQt(control.Index() < 0 ? control.Name()
                                                     : control.Name() + "(" +
                                                           std::to_string(control.Index()) + ")"));
    m_connection = m_control.Changed().Connect([this] { Sync(); });
}

// The derived part is gone by now, so this call reaches only the empty DetachKind of the base.
ControlBinding::~ControlBinding() { Detach(); }

void ControlBinding::Detach() {
    if (m_detached) return;
    m_detached = true;
    m_control.Changed().Disconnect(m_connection);
    DetachKind();
}

void ControlBinding::Sync() {
    if (m_detached || m_widget.isNull()) return;
    const QSignalBlocker blocker(m_widget.data());
    QWidget* parent = m_parentOf(m_control.Parent());
    // setParent hides the widget, so setVisible has to come after it.
    if (parent != nullptr && m_widget->parentWidget() != parent) m_widget->setParent(parent);
    m_widget->setGeometry(PixelRect(m_control));
    m_widget->setEnabled(m_control.Enabled());
    m_widget->setToolTip(ToQt(m_control.ToolTipText()));
    ApplyColors(*m_widget, m_control.BackColor(), m_control.ForeColor());
    SyncKind();
    m_widget->setVisible(m_control.Visible());
}

// The action may itself lead to Detach; Sync tests for that again before it reads the control.
void ControlBinding::FromUser(const std::function<void()>& action) {
    if (m_detached) return;
    Guarded(m_control.Name().c_str(), action);
    Sync();
}

}  // namespace zent::ui::qt
