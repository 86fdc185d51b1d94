// Enter and Escape in a dialog, through real Qt key events: Enter presses the default button
// and Escape the cancel button, wherever the focus is (a text box, a check box), and a form
// with neither lets the keys pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtFormWindow.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

class Dialog : public Form {
public:
    explicit Dialog(UiHost& host) : Form(host, "Dialog") {
        Move(0, 0, 4800, 1800);
        Name.Move(120, 120, 3000, 315);
        Check.Move(120, 600, 3000, 315);
        OKButton.Move(120, 1200, 1200, 405);
        CancelButton.Move(1500, 1200, 1200, 405);
        OKButton.OnClick = [this] { pressed += "OK "; };
        CancelButton.OnClick = [this] { pressed += "Cancel "; };
    }
    TextBox& Name = Add<TextBox>("Name");
    CheckBox& Check = Add<CheckBox>("Check");
    CommandButton& OKButton = Add<CommandButton>("OKButton");
    CommandButton& CancelButton = Add<CommandButton>("CancelButton");
    std::string pressed;
};

class QtDialogKeys : public ::testing::Test {
protected:
    void SetUp() override { form->Show(); }
    QWidget& Widget(Control& control) { return *host.WindowOf(*form)->WidgetOf(control); }
    void Press(Control& focus, Qt::Key key) {
        Widget(focus).setFocus();
        QTest::keyClick(&Widget(focus), key);
    }

    QtUiHost host;
    std::unique_ptr<Dialog> form = Make<Dialog>(host);
};

TEST_F(QtDialogKeys, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    form->OKButton.SetDefault(true);
    form->CancelButton.SetCancel(true);
    Press(form->Name, Qt::Key_Return);
    Press(form->Check, Qt::Key_Escape);
    Press(form->Name, Qt::Key_Enter);
    EXPECT_EQ(form->pressed, "OK Cancel OK ");
}

TEST_F(QtDialogKeys, ADisabledOrUnmarkedButtonIsNotPressed) {
    Press(form->Name, Qt::Key_Return);
    Press(form->Name, Qt::Key_Escape);
    EXPECT_EQ(form->pressed, "");
    form->OKButton.SetDefault(true);
    form->OKButton.SetEnabled(false);
    Press(form->Name, Qt::Key_Return);
    EXPECT_EQ(form->pressed, "");
}

}  // namespace
}  // namespace zent::ui::qt
