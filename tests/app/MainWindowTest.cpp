// The host's main window on the offscreen platform with both real plug-ins: their panels
// embedded and holding events, the log, the status bar. Rendered to a PNG to look at.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QApplication>
#include <QEventLoop>
#include <atomic>
#include <thread>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <filesystem>

#include <QAction>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "ConfigFixture.h"
#include "EventDeletion.h"
#include "HostActionsTab.h"
#include "MainWindow.h"
#include "zent/hosting/runtime/AtomicFile.h"
#include "QtHostUi.h"
#include "QtUiThread.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/hosting/program/HostRuntime.h"
#include "zent/hosting/plugins/Install.h"
#include "zent/hosting/plugins/PluginHost.h"

namespace zent::app {
namespace {

namespace fs = std::filesystem;

// Runs the real host runtime, both plug-ins and the Qt window in one process, on a fresh temporary
// folder for each test. SetUp installs and starts the host; a test then adds events through the
// plug-ins, builds a MainWindow over the running host and checks the window, the plug-ins' own
// lists or the actions file on disk. Nothing runs the Qt event loop in the background: it turns
// only where a test calls processEvents or where a modal dialog runs a loop of its own. That
// decides which requests a test may make from its own thread and which need a second one.
class HostWindow : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    std::unique_ptr<hosting::HostRuntime> runtime;
    std::unique_ptr<QtUiThread> uiThread;
    std::unique_ptr<QtHostUi> ui;

    // The order matters: the libraries must be in the folder before a runtime is pointed at it,
    // and the runtime's Answers() must exist before the QtHostUi that is built on it. Start comes
    // last because it takes both the ui and the UI thread.
    void SetUp() override {
        hosting::InstallSources sources;
        sources.ProgramFiles = {ZENT_INPUT_LIBRARY, ZENT_OUTPUT_LIBRARY};
        sources.DataFolder = ZENT_DATA_FOLDER;
        ASSERT_TRUE(hosting::InstallInto(folder.Path(), sources).Ok());
        hosting::HostOptions options;
        options.PluginFolder = folder.Path();
        // Port 0 lets the system choose a free port, so the tests take the real one from
        // Address().
        options.Listen = {"127.0.0.1", 0};
        runtime = std::make_unique<hosting::HostRuntime>(options);
        uiThread = std::make_unique<QtUiThread>();
        ui = std::make_unique<QtHostUi>(runtime->Answers(),
                                        [this](const std::string& n) { runtime->Log().AddNote(n); });
        runtime->Start(*ui, *uiThread);
    }
    // The runtime is null here when the install in SetUp failed, since ASSERT_TRUE returns early.
    // Stop is called while ui and uiThread still exist; the members are destroyed only afterwards.
    void TearDown() override {
        if (runtime) runtime->Stop();
    }

    // An event added through the plug-in's own editor, filled in as a person would.
    std::int32_t Add(bool input, const std::string& id, const std::string& name,
                     const std::string& protocol, const std::string& command) {
        // The answer has to be queued before the add call, because the editor opens inside that
        // call and is filled in from the queue. The event passed in carries nothing but its ID;
        // name, protocol and command reach the plug-in through the editor alone.
        runtime->Answers().Queue({name, "shown in the window test", protocol, command, 0, true});
        host::HalvaneEvent event;
        event.EventID = id;
        auto& plugins = runtime->Plugins();
        return input ? plugins.Input()->InputAddEvent(event) : plugins.Output()->OutputAddEvent(event);
    }
};

TEST_F(HostWindow, ShowsBothPanelsHoldingEventsTheLogAndTheState) {
    ASSERT_EQ(Add(true, "TV-on", "TV on", "SONY", "Power"), 1);
    ASSERT_EQ(Add(true, "TV-mute", "TV mute", "NEC", "Mute"), 1);
    ASSERT_EQ(Add(false, "Amp-up", "Amp louder", "NEC", "VolUp"), 1);
    ASSERT_EQ(Add(false, "Amp-down", "Amp softer", "RC5", "VolDown"), 1);
    runtime->Actions().Add({"TV-on", "Amp-up"});
    // A fired output event and a failing modify (an ID the plug-in does not list) for the log.
    EXPECT_EQ(runtime->Plugins().FireOutputEvent("Amp-up", "fired by the window test"), 1);
    host::HalvaneEvent unknown;
    unknown.EventID = "no-such-event";
    EXPECT_EQ(runtime->Plugins().Input()->InputModifyEvent(unknown), 0);

    MainWindow window(*runtime, *ui);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.InputState(), "InputZent: monitoring");
    EXPECT_EQ(window.OutputState(), "OutputZent: ready");
    auto* log = window.findChild<QPlainTextEdit*>();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->toPlainText().contains("InputZent.Zent loaded from"));
    EXPECT_TRUE(log->toPlainText().contains("event editor filled in by the host and left with OK"));
    EXPECT_TRUE(log->toPlainText().contains("fired output event Amp-up (result 1"));
    EXPECT_TRUE(log->toPlainText().contains("input-error"));
    // The refused modify must not have created the unknown ID: the list still holds just the two
    // added events, in the order they were added.
    host::TextArray ids;
    runtime->Plugins().Input()->InputHouseKeepingGetEventIDs(ids);
    EXPECT_EQ(ids, (host::TextArray{"TV-on", "TV-mute"}));

    // QPixmap::save does not create missing folders, so the folder is made first.
    fs::create_directories(ZENT_ARTIFACT_FOLDER);
    const QString png = QString(ZENT_ARTIFACT_FOLDER) + "/host-window.png";
    ASSERT_TRUE(window.grab().save(png)) << png.toStdString();
    std::cout << "main window rendered to " << png.toStdString() << "\n";
    // The window is a local and is destroyed before TearDown stops the plug-ins, so the panels are
    // taken out while window and plug-ins both still exist.
    window.DetachPanels();
}

TEST_F(HostWindow, WebRequestsAreAnsweredThroughTheQtEventLoopOnItsThread) {
    const std::string port = runtime->Address().substr(runtime->Address().rfind(':') + 1);
    std::atomic<int> good{0};
    std::atomic<bool> done{false};
    // The client needs its own thread: these pages are answered through the event loop of the
    // test's thread, which a blocking Get made there would keep from turning. Even rounds ask for
    // /output and odd ones for /input, 25 each, and rfind at position 0 tests that the body starts
    // with <HTML>.
    std::thread client([&] {
        httplib::Client http("127.0.0.1", std::stoi(port));
        for (int i = 0; i < 50; ++i) {
            auto page = http.Get(i % 2 == 0 ? "/output" : "/input");
            if (page && page->status == 200 && page->body.rfind("<HTML>", 0) == 0) ++good;
        }
        done = true;
    });
    // processEvents returns once nothing is pending, or after about 10 ms, instead of waiting for
    // an event. The loop therefore notices done even when no further event arrives.
    QEventLoop loop;
    while (!done) loop.processEvents(QEventLoop::AllEvents, 10);
    client.join();
    EXPECT_EQ(good.load(), 50);
    EXPECT_EQ(runtime->Plugins().OffThreadCalls(), 0u);
}

// Reads the file itself rather than runtime->Actions(), so a match proves that the actions were
// written to disk and not just held in memory.
std::vector<hosting::HostAction> ActionsInFile(const fs::path& folder) {
    return hosting::ParseHostActions(
               hosting::ReadWholeFile(folder / hosting::kHostActionsFileName)).Actions;
}

// An action added through the host's route, as a page adds it; the answer's status.
int PostAction(hosting::HostRuntime& runtime, const std::string& form) {
    const std::string port = runtime.Address().substr(runtime.Address().rfind(':') + 1);
    // This blocks the calling thread, and the tests call it from the Qt thread. It works because
    // this route is answered without that thread's event loop, unlike /input and /output.
    httplib::Client http("127.0.0.1", std::stoi(port));
    const auto answer = http.Post("/host/actions", form, "application/x-www-form-urlencoded");
    // No answer at all becomes 0, so a caller's comparison with 200 fails instead of a null result
    // being read.
    return answer ? answer->status : 0;
}

// A person types an action into the tab; another is added through the route meanwhile. Both
// are in the file at once, with no save pressed and no quit, as a kill would find it.
TEST_F(HostWindow, ActionsTypedInTheTabAreInTheFileAtOnceBesideThoseOfTheRoute) {
    MainWindow window(*runtime, *ui);
    window.show();
    HostActionsTab& tab = window.ActionsTab();
    QTableWidget* rows = tab.Rows();
    rows->insertRow(0);
    rows->setItem(0, 0, new QTableWidgetItem("TV-on"));
    EXPECT_FALSE(fs::exists(folder.Path() / hosting::kHostActionsFileName)) << "half an action is not saved";
    EXPECT_FALSE(tab.Problem().isEmpty());
    // The second cell completes the action. No event loop turn lies between this call and the next
    // check, so the save has to happen within setItem, not on a later timer.
    rows->setItem(0, 1, new QTableWidgetItem("Amp-up"));
    EXPECT_EQ(ActionsInFile(folder.Path()), (std::vector<hosting::HostAction>{{"TV-on", "Amp-up"}}));

    ASSERT_EQ(PostAction(*runtime, "input=Radio&output=Lamp"), 200);
    // Called directly because the event loop does not turn here, so no timer of the tab could
    // bring in the route's row.
    tab.FollowTable();
    ASSERT_EQ(rows->rowCount(), 2) << "the route's action is shown";
    EXPECT_EQ(rows->item(1, 0)->text(), "Radio");

    // A changed cell replaces its action in place; the route's action stays.
    rows->item(0, 1)->setText("Amp-down");
    EXPECT_EQ(ActionsInFile(folder.Path()),
              (std::vector<hosting::HostAction>{{"TV-on", "Amp-down"}, {"Radio", "Lamp"}}));
    EXPECT_TRUE(tab.Problem().isEmpty()) << tab.Problem().toStdString();
    fs::create_directories(ZENT_ARTIFACT_FOLDER);
    const QString png = QString(ZENT_ARTIFACT_FOLDER) + "/host-actions-tab.png";
    auto* tabs = window.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // The picture shows the page in front, so the tab is brought there and pending events are
    // handled before the grab.
    tabs->setCurrentWidget(&tab);
    QApplication::processEvents();
    ASSERT_TRUE(window.grab().save(png)) << png.toStdString();
    window.DetachPanels();
}

// The order is the point: the tab looks at the table with one action, the route adds a second, and
// then an edit in the tab is saved before it looks again. A tab that took its own save as proof of
// having seen the whole table would never show the Radio row.
TEST_F(HostWindow, AnActionAddedElsewhereWhileAPersonEditsIsShownAfterTheirSave) {
    MainWindow window(*runtime, *ui);
    window.show();
    HostActionsTab& tab = window.ActionsTab();
    QTableWidget* rows = tab.Rows();
    rows->insertRow(0);
    rows->setItem(0, 0, new QTableWidgetItem("TV-on"));
    rows->setItem(0, 1, new QTableWidgetItem("Amp-up"));
    tab.FollowTable();

    ASSERT_EQ(PostAction(*runtime, "input=Radio&output=Lamp"), 200);
    rows->item(0, 1)->setText("Amp-down");  // saved before the tab looked at the table again
    tab.FollowTable();
    ASSERT_EQ(rows->rowCount(), 2) << "the route's action is shown";
    EXPECT_EQ(rows->item(1, 0)->text(), "Radio");
    window.DetachPanels();
}

// Answers the modal dialogs as they open, one step each, from the event loop.
class ModalAnswers {
public:
    // Must be built before the action that opens the dialogs: trigger() does not return until they
    // are closed, and this timer fires inside the dialogs' own event loop. A step that returns
    // false has not met its kind of dialog and is tried again on the next tick, 20 ms later.
    explicit ModalAnswers(std::vector<std::function<bool(QWidget&)>> steps) : m_steps(std::move(steps)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A dialog just answered can still be the active one on the next tick; comparing with
            // m_last keeps it from using up the following step as well.
            if (modal == nullptr || m_next >= m_steps.size() || modal == m_last) return;
            if (m_steps[m_next](*modal)) {
                m_last = modal;
                ++m_next;
            }
        });
        m_timer.start(20);
    }
    // Equals the number of steps given only when each expected dialog opened and was answered,
    // which is why the tests compare it with 2.
    std::size_t Answered() const { return m_next; }

private:
    std::vector<std::function<bool(QWidget&)>> m_steps;
    std::size_t m_next = 0;
    // Only compared, never dereferenced, as the dialog may be gone by then.
    QWidget* m_last = nullptr;
    // Declared last and so destroyed first: no tick can reach the steps once they are being
    // destroyed.
    QTimer m_timer;
};

bool PickId(QWidget& modal, const QString& id) {
    auto* dialog = qobject_cast<QInputDialog*>(&modal);
    if (dialog == nullptr) return false;
    dialog->setTextValue(id);
    dialog->accept();
    return true;
}

// The caption must match exactly, with the & of its shortcut. Text and picture are taken before
// the click, which closes the box. If no button matches, the test is marked failed and the box is
// rejected, since an open box would keep trigger() from ever returning; true is returned so that
// the step counts as done.
bool Press(QWidget& modal, const QString& caption, QString* text = nullptr, const QString& png = {}) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    if (box == nullptr) return false;
    if (text != nullptr) *text = box->text();
    if (!png.isEmpty()) box->grab().save(png);
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == caption) {
            button->click();
            return true;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString() << " on " << box->text().toStdString();
    box->reject();
    return true;
}

// A caption alone may occur in more than one menu, so the action's parents are climbed until a
// QMenu with the wanted title is found. Gives nullptr when there is none.
QAction* MenuAction(MainWindow& window, const QString& menu, const QString& caption) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() != caption) continue;
        for (QObject* parent = action->parent(); parent != nullptr; parent = parent->parent())
            if (auto* owner = qobject_cast<QMenu*>(parent); owner != nullptr && owner->title() == menu) return action;
    }
    return nullptr;
}

TEST_F(HostWindow, DeletingAnEventAsksFirstAndOffersToRemoveTheActionsNamingIt) {
    ASSERT_EQ(Add(true, "TV-on", "TV on", "SONY", "Power"), 1);
    ASSERT_EQ(Add(true, "TV-mute", "TV mute", "NEC", "Mute"), 1);
    runtime->Actions().Add({"TV-on", "Amp-up"});
    runtime->Actions().Add({"TV-on", "Lamp"});
    runtime->Actions().Add({"TV-mute", "Amp-down"});
    MainWindow window(*runtime, *ui);
    window.show();
    QAction* remove = MenuAction(window, "&Input", "&Delete event...");
    ASSERT_NE(remove, nullptr);
    // Asks the plug-in anew at each call, so every check sees the list as it is then.
    auto ids = [this] {
        host::TextArray list;
        runtime->Plugins().Input()->InputHouseKeepingGetEventIDs(list);
        return list;
    };

    // Cancel keeps everything.
    {
        ModalAnswers answers({[](QWidget& m) { return PickId(m, "TV-on"); },
                              [](QWidget& m) { return Press(m, "Cancel"); }});
        remove->trigger();
        EXPECT_EQ(answers.Answered(), 2u);
    }
    EXPECT_EQ(ids(), (host::TextArray{"TV-on", "TV-mute"}));
    EXPECT_EQ(runtime->Actions().All().size(), 3u);

    // The question names both actions; the event and its actions go, the other action stays.
    fs::create_directories(ZENT_ARTIFACT_FOLDER);
    const QString png = QString(ZENT_ARTIFACT_FOLDER) + "/delete-event-question.png";
    QString question;
    {
        ModalAnswers answers({[](QWidget& m) { return PickId(m, "TV-on"); },
                              [&](QWidget& m) { return Press(m, "Delete and &remove the actions", &question, png); }});
        remove->trigger();
        EXPECT_EQ(answers.Answered(), 2u);
    }
    EXPECT_TRUE(question.contains("when TV-on, fire Amp-up")) << question.toStdString();
    EXPECT_TRUE(question.contains("when TV-on, fire Lamp")) << question.toStdString();
    EXPECT_FALSE(question.contains("Amp-down")) << question.toStdString();
    EXPECT_EQ(ids(), (host::TextArray{"TV-mute"}));
    EXPECT_EQ(ActionsInFile(folder.Path()), (std::vector<hosting::HostAction>{{"TV-mute", "Amp-down"}}));
    // FollowTable is not called here: the tab has to drop the two removed rows by itself.
    EXPECT_EQ(window.ActionsTab().Rows()->rowCount(), 1);

    // Keeping the actions is the person's choice too.
    {
        ModalAnswers answers({[](QWidget& m) { return PickId(m, "TV-mute"); },
                              [](QWidget& m) { return Press(m, "Delete, &keep the actions"); }});
        remove->trigger();
        EXPECT_EQ(answers.Answered(), 2u);
    }
    const host::TextArray left = ids();
    EXPECT_EQ(std::find(left.begin(), left.end(), "TV-mute"), left.end());
    // The action naming TV-mute stays although its event is gone.
    EXPECT_EQ(runtime->Actions().All().size(), 1u);
    std::cout << "delete question rendered to " << png.toStdString() << "\n";
    window.DetachPanels();
}

TEST_F(HostWindow, AMissingPluginIsShownAsNotRunning) {
    runtime->Stop();
    // Assigning the new runtime alone would destroy the old one only after the new one was
    // constructed. The reset makes sure the two never exist together on the same folder.
    runtime.reset();
    fs::remove(folder.Path() / hosting::kOutputLibraryName);
    hosting::HostOptions options;
    options.PluginFolder = folder.Path();
    options.Listen = {"127.0.0.1", 0};
    runtime = std::make_unique<hosting::HostRuntime>(options);
    runtime->Start(*ui, *uiThread);
    MainWindow window(*runtime, *ui);
    EXPECT_EQ(window.OutputState(), "OutputZent: not running");
    // The window has many labels, so it is enough that one of them starts with the message.
    bool shown = false;
    for (QLabel* label : window.findChildren<QLabel*>())
        shown |= label->text().startsWith("OutputZent.Zent is not running");
    EXPECT_TRUE(shown);
    // One missing library does not keep the other plug-in from running.
    EXPECT_EQ(window.InputState(), "InputZent: monitoring");
}

}  // namespace
}  // namespace zent::app
