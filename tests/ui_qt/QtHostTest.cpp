// The Qt host: modal sessions with nested event loops, stepping aside, the close box,
// message and input boxes as Qt dialogs, timers as QTimer, embedded user controls, and the
// list view's mouse-down.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

// Runs action once the event loop (the modal session's) picks it up.
void Later(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

// A form whose OK button only hides it, so a modal session started on it ends with the form still
// loaded. Open has no handler here; a test that needs one assigns it.
class Dialog : public Form {
public:
    Dialog(UiHost& host, std::string name) : Form(host, std::move(name)) {
        OKButton.SetCaption("OK");
        OKButton.OnClick = [this] { Hide(); };
        Open.Move(0, 400, 1215, 315);
    }
    // Both buttons are added by member initializers, which run after the Form base is built and
    // before the constructor's body, so the body can already use them.
    CommandButton& OKButton = Add<CommandButton>("OKButton");
    CommandButton& Open = Add<CommandButton>("Open");
};

// Needs the form to have a window already. A control shown by some other kind of widget raises an
// exception instead of handing back a null pointer.
QPushButton& ButtonOf(QtUiHost& host, Form& form, Control& control) {
    auto* button = qobject_cast<QPushButton*>(host.WindowOf(form)->WidgetOf(control));
    if (button == nullptr) throw std::runtime_error("no button widget");
    return *button;
}

// Two sessions run one inside the other on a single call stack: the outer ShowModal's event loop
// runs Open's handler, which itself blocks in the inner ShowModal. The order of the recorded steps
// shows how they unwind.
TEST(QtModal, NestedSessionsReturnInnermostFirstAndHideTheirWindows) {
    QtUiHost host;
    auto outer = Make<Dialog>(host, "Form1");
    auto inner = Make<Dialog>(host, "frmEvent");
    std::vector<std::string> steps;
    outer->Open.OnClick = [&] {
        // Queued before ShowModal because that call blocks; the inner session's own loop then runs
        // these checks and presses OK to end it.
        Later([&] {
            EXPECT_TRUE(host.WindowOf(*inner)->isVisible());
            EXPECT_EQ(host.WindowOf(*inner)->windowModality(), Qt::ApplicationModal);
            ButtonOf(host, *inner, inner->OKButton).click();
        });
        inner->ShowModal();
        steps.push_back("inner returned");
        // Posted instead of clicked directly, so Open's handler has returned to the outer loop
        // before the outer form is hidden.
        Later([&] { ButtonOf(host, *outer, outer->OKButton).click(); });
    };
    Later([&] { ButtonOf(host, *outer, outer->Open).click(); });
    outer->ShowModal();
    steps.push_back("outer returned");

    EXPECT_EQ(steps, (std::vector<std::string>{"inner returned", "outer returned"}));
    EXPECT_FALSE(outer->InModalSession());
    EXPECT_TRUE(outer->Loaded()) << "hidden by OK, not unloaded";
    EXPECT_FALSE(host.WindowOf(*outer)->isVisible());
}

// The manager's session has to outlive its hidden window: manager steps aside, editor opens, the
// editor's OK unloads it and shows the manager again, and only closing the manager lets ShowModal
// return.
TEST(QtModal, SteppingAsideHidesTheWindowButKeepsTheSession) {
    QtUiHost host;
    auto manager = Make<Dialog>(host, "Form1");
    auto editor = Make<Dialog>(host, "NewProtocol");
    manager->Open.OnClick = [&] {
        manager->StepAside();
        editor->Show();
    };
    editor->OKButton.OnClick = [&] {
        editor->Unload();
        manager->Show();
    };
    // Starts false and is checked after the session, so the test also fails if the posted steps
    // never got as far as looking at the editor.
    bool editorWasShown = false;
    Later([&] {
        ButtonOf(host, *manager, manager->Open).click();
        EXPECT_FALSE(host.WindowOf(*manager)->isVisible());
        EXPECT_TRUE(manager->InModalSession());
        editorWasShown = host.WindowOf(*editor)->isVisible();
        // Each stage waits for another turn of the manager's session loop, which must therefore
        // still be running while the manager is out of sight.
        Later([&] {
            ButtonOf(host, *editor, editor->OKButton).click();
            EXPECT_EQ(host.WindowOf(*editor), nullptr) << "an unloaded form has no window";
            EXPECT_TRUE(host.WindowOf(*manager)->isVisible());
            // Closing the window stands for the close box. Unlike OK in the previous test, which
            // hides, this unloads the form, so its window is gone afterwards.
            Later([&] { host.WindowOf(*manager)->close(); });
        });
    });
    manager->ShowModal();
    EXPECT_TRUE(editorWasShown);
    EXPECT_FALSE(manager->Loaded()) << "the close box unloads the form";
    EXPECT_EQ(host.WindowOf(*manager), nullptr);
}

// Call this before opening the box: the box blocks its caller, and the posted action runs in the
// box's own event loop, when it is the active modal widget. Box names the Qt class expected there.
template <class Box>
void AnswerNextDialog(std::function<void(Box&)> answer) {
    Later([answer = std::move(answer)] {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

TEST(QtBoxes, MessageBoxReturnsTheButtonPressedAndShowsTheTexts) {
    QtUiHost host("Zent Input Plugin");
    QString title, text;
    AnswerNextDialog<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        box.button(QMessageBox::No)->click();
    });
    // The text goes in with a carriage return and line feed, and the box must show a single
    // newline. The empty title falls back to the name given to the host's constructor.
    EXPECT_EQ(host.MsgBox("Do you want to delete the protocol SONY\r\nfrom the file?",
                          MsgBoxButtons::YesNo, MsgBoxIcon::Question, ""),
              MsgBoxResult::No);
    EXPECT_EQ(title, "Zent Input Plugin") << "an empty title is the application's";
    EXPECT_EQ(text, "Do you want to delete the protocol SONY\nfrom the file?");

    AnswerNextDialog<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(host.MsgBox("Not yet implemented", MsgBoxButtons::OkOnly, MsgBoxIcon::Exclamation,
                          "Zent"),
              MsgBoxResult::Ok);
}

TEST(QtBoxes, InputBoxGivesTheTextOrEmptyOnCancel) {
    QtUiHost host;
    AnswerNextDialog<QInputDialog>([](QInputDialog& box) {
        EXPECT_EQ(box.textValue(), "100") << "the default is offered";
        box.setTextValue("120");
        box.accept();
    });
    EXPECT_EQ(host.InputBox("ProcDelay", "Calibration", "100"), "120");
    AnswerNextDialog<QInputDialog>([](QInputDialog& box) { box.reject(); });
    // Cancelling gives an empty string, not the offered default of 100.
    EXPECT_EQ(host.InputBox("ProcDelay", "Calibration", "100"), "");
}

// A watched program's failure comes back on the UI thread with its status and last word.
TEST(QtPrograms, AWatchedProgramThatFailsIsReportedAndOneThatSucceedsIsNot) {
    QtUiHost host;
    std::vector<std::string> failures;
    auto note = [&](const std::string& reason) { failures.push_back(reason); };
    // A true result only means that the program started; how it ended arrives later through the
    // callback.
    ASSERT_TRUE(host.StartProgramWatched("sh", {"-c", "echo no browser found >&2; exit 3"}, note));
    ASSERT_TRUE(host.StartProgramWatched("true", {}, note));
    // A program that cannot be started is told by the false result alone. The count of one failure
    // below confirms that the callback is not used for it as well.
    EXPECT_FALSE(host.StartProgramWatched("/nonexistent/opener", {}, note));
    // Waits at most 200 times 10 ms, about two seconds, and stops at the first report. qWait keeps
    // processing events, which lets the report be delivered to this thread.
    for (int i = 0; i < 200 && failures.empty(); ++i) {
        QTest::qWait(10);
    }
    QTest::qWait(50);  // the successful one has ended too
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "sh ended with status 3: no browser found");
}

TEST(QtTimers, ATimerControlTicksThroughQTimerUntilItDisablesItself) {
    QtUiHost host;
    UserControl panel(host, "Zent");
    Timer& timer = panel.AddTimer("Timer1");
    timer.SetInterval(2);
    panel.EndDesign();
    QEventLoop loop;
    int ticks = 0;
    // Ticks 1 and 2 switch the timer off and on again, so it must be able to restart from inside
    // its own handler. Tick 3 leaves it off and ends the loop, giving a count of 3 and a stopped
    // timer.
    timer.OnTimer = [&] {
        timer.SetEnabled(false);
        if (++ticks < 3) {
            timer.SetEnabled(true);
        } else {
            loop.quit();
        }
    };
    // A guard so that a broken timer fails the test instead of hanging it.
    QTimer::singleShot(10000, &loop, [&] { loop.quit(); });
    loop.exec();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.Running());
}

class Panel : public UserControl {
public:
    explicit Panel(UiHost& host) : UserControl(host, "Zent") {
        ListView1.Move(150, 150, 3000, 1500);
        ListView1.AddColumn("Event Name", 2000);
        ListView1.AddColumn("EventID", 1000);
    }
    ListView& ListView1 = Add<ListView>("ListView1");

protected:
    // Keeps the 150 twips left margin on the right too, hence 300 off the width. The height gives
    // up 1900, of which 150 lie above the list.
    void UserControl_Resize() override {
        ListView1.SetWidth(ScaleWidth() - 300);
        ListView1.SetHeight(ScaleHeight() - 1900);
    }
};

TEST(QtUserControl, TheHostsResizeReachesTheControlAndItsTable) {
    QtUiHost host;
    auto panel = Make<Panel>(host);
    // With no parent widget the test owns the result. It is declared after the panel, so it is
    // destroyed first, while the panel it shows still exists.
    std::unique_ptr<QtUserControlWidget> widget(host.Embed(*panel, nullptr));
    widget->show();
    // Whole pixels decide the size: 5000 / 15 is 333, which comes back as 4995 twips, while 4005 /
    // 15 is exactly 267. The list then gets 4995 - 300 = 4695 twips, or 313 pixels, and 4005 -
    // 1900 = 2105, or 140 pixels after rounding.
    widget->resize(5000 / 15, 4005 / 15);
    EXPECT_EQ(panel->Width(), 4995);
    EXPECT_EQ(panel->Height(), 4005);
    EXPECT_EQ(widget->WidgetOf(panel->ListView1)->geometry(), QRect(10, 10, 313, 140));
}

TEST(QtUserControl, ARightClickOnARowSelectsItAndReportsButtonAndTwips) {
    QtUiHost host;
    auto panel = Make<Panel>(host);
    for (const char* id : {"1", "2"}) panel->ListView1.AddItem(std::string("Event ") + id, std::string("EM-") + id);
    std::unique_ptr<QtUserControlWidget> widget(host.Embed(*panel, nullptr));
    widget->show();
    widget->resize(400, 300);
    // Starts as the wrong button, so a handler that never runs fails the test.
    MouseButton button = MouseButton::Left;
    std::string selectedAtPress;
    int x = 0, y = 0;
    panel->ListView1.OnMouseDown = [&](MouseButton b, int, int px, int py) {
        button = b;
        x = px;
        y = py;
        const ListItem* item = panel->ListView1.SelectedItem();
        selectedAtPress = item == nullptr ? "" : item->Key();
    };
    auto* table = qobject_cast<QTableWidget*>(widget->WidgetOf(panel->ListView1));
    ASSERT_NE(table, nullptr);
    const QPoint at = table->visualItemRect(table->item(1, 0)).center();
    // The click goes to the viewport, the child widget in which a Qt table receives mouse events
    // over its cells.
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(button, MouseButton::Right);
    EXPECT_EQ(selectedAtPress, "EM-2") << "the row is selected before the handler runs";
    // The handler's position counts from the table's corner, not the viewport's, so the header's
    // height is included before converting at 15 twips a pixel.
    const QPoint inTable = table->viewport()->mapTo(table, at);
    EXPECT_EQ(x, inTable.x() * 15);
    EXPECT_EQ(y, inTable.y() * 15);
}

// The text is compared whole, with any & that marks a mnemonic. Gives null when nothing matches,
// for the caller to assert on.
QAction* ActionCalled(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions)
        if (action->text() == text) return action;
    return nullptr;
}

TEST(QtMenus, MenuBarEntriesRunTheirHandlerAndFollowTheModel) {
    QtUiHost host;
    auto form = Make<Dialog>(host, "Form1");
    Menu& interfaceMenu = form->AddMenu("InterfaceMenu", "&Interface");
    Menu& mouse = interfaceMenu.Add("IRMouseMenu", "IR Mouse");
    int clicks = 0;
    mouse.OnClick = [&] {
        ++clicks;
        mouse.SetChecked(true);
    };
    form->Show();
    QMenuBar& bar = host.WindowOf(*form)->MenuBar();
    QAction* title = ActionCalled(bar.actions(), "&Interface");
    ASSERT_NE(title, nullptr);
    QAction* entry = ActionCalled(title->menu()->actions(), "IR Mouse");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(entry->isChecked()) << "the handler's check mark shows on the entry";
    // Triggering a checkable QAction flips its mark, so this second choice would clear it; the
    // entry must end up showing the model's mark again.
    entry->trigger();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(entry->isChecked()) << "choosing a checked entry again leaves the model's mark";
    mouse.SetEnabled(false);
    EXPECT_FALSE(entry->isEnabled());
    interfaceMenu.SetVisible(false);
    EXPECT_FALSE(title->isVisible());
}

TEST(QtMenus, APopupMenuRunsTheEntryChosenAfterItCloses) {
    QtUiHost host;
    auto panel = Make<Panel>(host);
    Menu& popup = panel->AddMenu("RightClickMenu", "RightClickMenu");
    // Hidden in the model, yet PopupMenu still has to open it.
    popup.SetVisible(false);
    std::vector<std::string> chosen;
    popup.Add("EnableMenu", "Enable").OnClick = [&] { chosen.push_back("Enable"); };
    popup.Add("MenuSpace1", "-");
    popup.Add("HelpMenu", "Help").OnClick = [&] { chosen.push_back("Help"); };
    std::unique_ptr<QtUserControlWidget> widget(host.Embed(*panel, nullptr));
    widget->show();
    // Posted first because PopupMenu does not return until the menu closes.
    Later([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // The separator, made from the caption "-", counts as an action too, so three entries are
        // expected.
        EXPECT_EQ(menu->actions().size(), 3);
        EXPECT_TRUE(menu->actions()[1]->isSeparator());
        menu->setActiveAction(ActionCalled(menu->actions(), "Help"));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    panel->PopupMenu(popup, 300, 300);
    EXPECT_EQ(chosen, std::vector<std::string>{"Help"});
}

}  // namespace
}  // namespace zent::ui::qt
