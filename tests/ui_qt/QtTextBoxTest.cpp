// A text box through the real Qt widget: the widget never cuts or rewrites the model's text,
// what a person types reaches the model exactly (as UTF-8), and an edit changes only the
// characters it touched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>

#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtFormWindow.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

class TextForm : public Form {
public:
    explicit TextForm(UiHost& host) : Form(host, "TextForm") {
        Move(0, 0, 4800, 1200);
        Box.Move(120, 120, 4200, 315);
        Box.OnChange = [this] { ++changes; };
    }
    TextBox& Box = Add<TextBox>("Box");
    int changes = 0;
};

// Types characters as a keyboard layout that has them would (QTest's own typing knows only
// ASCII).
void TypeText(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &release);
    }
}

class QtTextBox : public ::testing::Test {
protected:
    QLineEdit& Edit() {
        auto* edit = qobject_cast<QLineEdit*>(host.WindowOf(*form)->WidgetOf(form->Box));
        if (edit == nullptr) throw std::runtime_error("the text box has no line edit");
        return *edit;
    }
    void Show() {
        form->Show();
        Edit().setFocus();
    }

    QtUiHost host;
    std::unique_ptr<TextForm> form = Make<TextForm>(host);
};

TEST_F(QtTextBox, ALongTextIsShownWholeAndOneBackspaceRemovesOneCharacter) {
    std::string text(40000, 'a');
    text.back() = 'z';
    form->Box.SetText(text);
    Show();
    EXPECT_EQ(Edit().text().size(), 40000);
    Edit().setCursorPosition(20000);
    QTest::keyClick(&Edit(), Qt::Key_Backspace);
    EXPECT_EQ(form->Box.Text().size(), 39999u);
    EXPECT_EQ(form->Box.Text().back(), 'z') << "the text after the cursor is kept";
}

TEST_F(QtTextBox, TypedTextReachesTheModelAsUtf8) {
    Show();
    TypeText(Edit(), QString::fromUtf8("K\xC3\xBC\xE2\x82\xAC"));  // "Kü€"
    EXPECT_EQ(form->Box.Text(), "K\xC3\xBC\xE2\x82\xAC");
    EXPECT_EQ(form->changes, 3);
}

TEST_F(QtTextBox, ATextSetInCodeShowsAsItsCharacters) {
    form->Box.SetText("Wohnzimmer K\xC3\xBC" "che \xE2\x82\xAC \xF0\x9F\x93\xBA");
    Show();
    EXPECT_EQ(Edit().text(), QString::fromUtf8("Wohnzimmer K\xC3\xBC" "che \xE2\x82\xAC \xF0\x9F\x93\xBA"));
    QTest::keyClick(&Edit(), Qt::Key_End);
    QTest::keyClick(&Edit(), Qt::Key_Backspace);
    EXPECT_EQ(form->Box.Text(), "Wohnzimmer K\xC3\xBC" "che \xE2\x82\xAC ")
        << "the four bytes of the last character go together";
}

// Bytes that are not UTF-8 (a file written in a single-byte code page) show as a replacement
// character, but an edit elsewhere leaves them as they were.
TEST_F(QtTextBox, AnEditKeepsBytesThatAreNotUtf8) {
    form->Box.SetText("K\xFC" "che");
    Show();
    QTest::keyClick(&Edit(), Qt::Key_End);
    QTest::keyClicks(&Edit(), "n");
    EXPECT_EQ(form->Box.Text(), "K\xFC" "chen");
    QTest::keyClick(&Edit(), Qt::Key_Home);
    QTest::keyClick(&Edit(), Qt::Key_Delete);
    EXPECT_EQ(form->Box.Text(), "\xFC" "chen");
}

TEST_F(QtTextBox, SelectingAllAndTypingReplacesEverything) {
    form->Box.SetText("K\xFC" "che");
    Show();
    Edit().selectAll();
    QTest::keyClicks(&Edit(), "X");
    EXPECT_EQ(form->Box.Text(), "X");
}

}  // namespace
}  // namespace zent::ui::qt
