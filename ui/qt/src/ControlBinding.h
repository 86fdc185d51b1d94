// One Qt widget per control, kept in step both ways. A model change re-reads the control into
// its widget with the widget's signals blocked, so the model's handler never runs twice; a
// person's change on the widget goes to the control's user action, which runs the handler
// once when the value changes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "zent/ui/Control.h"

namespace zent::ui::qt {

// Finds the widget a control's widget sits in: its frame's or picture box's widget, or the
// client area for nullptr.
using ParentWidgetOf = std::function<QWidget*(const Control* parent)>;

class ControlBinding {
public:
    ControlBinding(Control& control, QWidget* widget, ParentWidgetOf parentOf);
    virtual ~ControlBinding();
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    Control& Model() const { return m_control; }
    QWidget* Widget() const { return m_widget; }

    // Re-reads everything from the control. Does nothing once detached.
    void Sync();
    // Stops all traffic with the control (its form is going away); the widget stays until Qt
    // deletes it. Derived bindings with traffic of their own call it in their destructor.
    void Detach();
    bool Detached() const { return m_detached; }

protected:
    virtual void SyncKind() = 0;
    // Ends any traffic of the kind's own with the control (besides the change notice).
    virtual void DetachKind() {}
    // Context object for the widget's signal connections: they end with the binding.
    QObject* Context() { return &m_context; }
    // Runs a person's action on the control, then shows the control's state again (the
    // action may have been refused or changed other things).
    void FromUser(const std::function<void()>& action);

private:
    QObject m_context;
    Control& m_control;
    QPointer<QWidget> m_widget;
    ParentWidgetOf m_parentOf;
    int m_connection = 0;
    bool m_detached = false;
};

// Makes the widget for a control (as a child of `parent`) and its binding.
std::unique_ptr<ControlBinding> BindControl(Control& control, QWidget* parent,
                                            ParentWidgetOf parentOf);

}  // namespace zent::ui::qt
