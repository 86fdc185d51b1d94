// A form as a top-level Qt window: its menu bar above its client area, sized so that the
// client area has the form's client size in pixels. Closing the window is the form's close
// box: it unloads the form.
#pragma once

#include <QMenuBar>
#include <QWidget>
#include <memory>

#include "zent/ui/Form.h"
#include "zent/ui/qt/QtContainerView.h"

namespace zent::ui::qt {

class MenuBarBinding;

class QtFormWindow : public QWidget {
public:
    explicit QtFormWindow(Form& form);
    ~QtFormWindow() override;

    QtContainerView& View() const { return *m_view; }
    QMenuBar& MenuBar() const { return *m_menuBar; }
    QWidget* WidgetOf(const Control& control) const { return m_view->WidgetOf(control); }

    // Re-reads caption, size and menu bar.
    void Sync();
    void Detach();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter and Escape that no control took press the form's default and cancel buttons.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form* m_form;
    QMenuBar* m_menuBar;
    QtContainerView* m_view;
    std::unique_ptr<MenuBarBinding> m_menus;
    int m_connection = 0;
    int m_menusConnection = 0;
};

}  // namespace zent::ui::qt
