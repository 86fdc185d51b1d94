// The client area of a form or user control as Qt widgets: one widget per control at its
// twips position, and, for a form, its drawing painted above the controls.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "zent/ui/Container.h"

namespace zent::ui::qt {

class ControlBinding;
class DrawingOverlay;

class QtContainerView : public QWidget {
public:
    QtContainerView(Container& container, QWidget* parent);
    ~QtContainerView() override;

    // The widget showing a control (its object name is the control's name, with "(index)"
    // for a member of a control array).
    QWidget* WidgetOf(const Control& control) const;
    // Re-reads the container's own colour and the size of the drawing layer.
    void SyncArea();
    // Ends all traffic with the model; used when the container goes away before the view.
    void Detach();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Container* m_container;
    std::vector<std::unique_ptr<ControlBinding>> m_bindings;
    DrawingOverlay* m_overlay = nullptr;
};

}  // namespace zent::ui::qt
