/*
 * Presents one form as a window, with a menu bar above the client view. Changes in the model
 * arrive through two connections and lead to Sync, which recomputes title, geometry and enabled
 * state; the close box, Enter and Escape go the other way, to the model. Detach ends both
 * directions, after which Sync returns at once.
 */
#include "zent/ui/qt/QtFormWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "zent/ui/BasicControls.h"

#include "MenuBinding.h"
#include "QtConvert.h"
#include "QtGuard.h"

namespace zent::ui::qt {

QtFormWindow::QtFormWindow(Form& form)
    : m_form(&form), m_menuBar(new QMenuBar(this)), m_view(new QtContainerView(form, this)) {
    setObjectName(ToQt(form.Name()));
    // The toolkit's forms are laid out for a small dialog font.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    m_menus = std::make_unique<MenuBarBinding>(form, *m_menuBar);
    m_connection = form.Changed().Connect([this] { Sync(); });
    // The menu binding refreshes the entries themselves; the window listens as well because
    // HasMenuBar decides its height and where the view starts.
    m_menusConnection = form.MenusChanged().Connect([this] { Sync(); });
    Sync();
}

QtFormWindow::~QtFormWindow() { Detach(); }

void QtFormWindow::Sync() {
    if (m_form == nullptr) return;
    setWindowTitle(ToQt(m_form->Caption()));
    const int menuHeight = m_form->HasMenuBar() ? kMenuBarPixels : 0;
    const int width = m_form->ClientWidthPixels();
    const int height = m_form->ClientHeightPixels();
    m_menuBar->setVisible(menuHeight > 0);
    m_menuBar->setGeometry(0, 0, width, menuHeight);
    m_view->setGeometry(0, menuHeight, width, height);
    m_view->SyncArea();
    setFixedSize(width, height + menuHeight);
    // A form left at 0, 0 is placed by the window manager.
    if (m_form->Left() != 0 || m_form->Top() != 0)
        move(TwipsToPixels(m_form->Left()), TwipsToPixels(m_form->Top()));
    setEnabled(m_form->Enabled());
}

void QtFormWindow::Detach() {
    if (m_form == nullptr) return;
    m_form->Changed().Disconnect(m_connection);
    m_form->MenusChanged().Disconnect(m_menusConnection);
    m_menus->Detach();
    m_view->Detach();
    m_form = nullptr;
}

void QtFormWindow::closeEvent(QCloseEvent* event) {
    // The model decides: unloading hides the window through the host.
    event->ignore();
    if (m_form != nullptr) Guarded("close box", [this] { m_form->Unload(); });
}

void QtFormWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool escape = key == Qt::Key_Escape;
    // Enter on the keypad carries KeypadModifier, so that one is allowed; Shift+Enter or
    // Ctrl+Escape goes to the default handling.
    if (m_form == nullptr || (!enter && !escape) || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    bool pressed = false;
    Guarded(enter ? "Enter" : "Escape", [&] {
        // A false result or an exception leaves this false, and the key then goes on to QWidget.
        pressed = enter ? PressDefaultButton(*m_form) : PressCancelButton(*m_form);
    });
    if (pressed) event->accept();
    else QWidget::keyPressEvent(event);
}

}  // namespace zent::ui::qt
