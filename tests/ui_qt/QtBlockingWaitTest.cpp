// A blocking wait through the Qt host: a busy pointer while it lasts, and the clicks a person
// made meanwhile dropped instead of run once the call returns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtFormWindow.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

class ButtonForm : public Form {
public:
    explicit ButtonForm(UiHost& host) : Form(host, "ButtonForm") {
        Move(0, 0, 3000, 1200);
        Button.Move(120, 120, 1200, 405);
        Button.OnClick = [this] { ++clicks; };
    }
    CommandButton& Button = Add<CommandButton>("Button");
    int clicks = 0;
};

// A click as the window system queues it while the program's thread is busy.
void QueueClick(QWidget& widget) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    const QPointF global = widget.mapToGlobal(at);
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

class QtBlockingWait : public ::testing::Test {
protected:
    void SetUp() override { form->Show(); }
    QWidget& ButtonWidget() { return *host.WindowOf(*form)->WidgetOf(form->Button); }

    QtUiHost host;
    std::unique_ptr<ButtonForm> form = Make<ButtonForm>(host);
};

TEST_F(QtBlockingWait, AQueuedClickRunsOutsideAWait) {
    QueueClick(ButtonWidget());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(QtBlockingWait, ClicksQueuedDuringTheWaitAreDroppedAndThePointerComesBack) {
    host.BeginBlockingWait();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QueueClick(ButtonWidget());
    host.EndBlockingWait();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->clicks, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Afterwards the button works again.
    QueueClick(ButtonWidget());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(QtBlockingWait, NestedWaitsEndWithTheOutermost) {
    host.BeginBlockingWait();
    host.BeginBlockingWait();
    host.EndBlockingWait();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    host.EndBlockingWait();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    host.EndBlockingWait();  // one too many changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace zent::ui::qt
