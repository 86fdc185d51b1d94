/*
 * Builds the client area of a form or user control: one binding per model control, and for a form
 * a drawing overlay over them. The constructor creates the bindings, syncs them, then adds the
 * overlay; SyncArea applies the background colour and fits the overlay to the area. Detach cuts
 * the ties to the model, after which SyncArea does nothing.
 */
#include "zent/ui/qt/QtContainerView.h"

#include <QPalette>

#include "ControlBinding.h"
#include "DrawingPainter.h"
#include "QtConvert.h"
#include "zent/ui/Form.h"
#include "zent/ui/UserControl.h"

namespace zent::ui::qt {

namespace {

Color BackColorOf(const Container& container) {
    if (const auto* form = dynamic_cast<const Form*>(&container)) return form->BackColor();
    if (const auto* panel = dynamic_cast<const UserControl*>(&container)) return panel->BackColor();
    return kButtonFace;
}

}  // namespace

QtContainerView::QtContainerView(Container& container, QWidget* parent)
    : QWidget(parent), m_container(&container) {
    const ParentWidgetOf parentOf = [this](const Control* control) -> QWidget* {
        if (control == nullptr) return this;
        // A control with no binding yet, or whose binding has no widget, falls back to the view
        // itself, so the result is never null.
        QWidget* widget = WidgetOf(*control);
        return widget != nullptr ? widget : this;
    };
    // Widgets are made first and placed in their frames afterwards, so a frame may come
    // after the controls it holds.
    for (const auto& control : container.Controls())
        m_bindings.push_back(BindControl(*control, this, parentOf));
    for (const auto& binding : m_bindings) binding->Sync();
    if (auto* form = dynamic_cast<Form*>(&container)) {
        m_overlay = new DrawingOverlay(form->Surface(), this);
        // Keeps the drawing above the control widgets made earlier under this parent.
        m_overlay->raise();
    }
    SyncArea();
}

QtContainerView::~QtContainerView() { Detach(); }

QWidget* QtContainerView::WidgetOf(const Control& control) const {
    for (const auto& binding : m_bindings)
        if (&binding->Model() == &control) return binding->Widget();
    return nullptr;
}

void QtContainerView::SyncArea() {
    if (m_container == nullptr) return;
    const Color back = BackColorOf(*m_container);
    QPalette palette = this->palette();
    if (!IsSystemColor(back)) palette.setColor(QPalette::Window, ToQColor(back));
    setPalette(palette);
    setAutoFillBackground(true);
    if (m_overlay != nullptr) m_overlay->setGeometry(rect());
}

void QtContainerView::Detach() {
    // Runs again from the destructor; the null container marks the work as done.
    if (m_container == nullptr) return;
    for (const auto& binding : m_bindings) binding->Detach();
    if (m_overlay != nullptr) m_overlay->Detach();
    m_container = nullptr;
}

void QtContainerView::resizeEvent(QResizeEvent*) {
    if (m_overlay != nullptr) m_overlay->setGeometry(rect());
}

}  // namespace zent::ui::qt
