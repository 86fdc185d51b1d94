#include "MainWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "EventDeletion.h"
#include "HostActionsTab.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/hosting/bus/EventLog.h"
#include "zent/hosting/plugins/HostActions.h"
#include "zent/hosting/program/HostRuntime.h"
#include "zent/hosting/plugins/LastError.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/ui/UserControl.h"
#include "zent/ui/qt/QtUiHost.h"
#include "zent/ui/qt/QtUserControlWidget.h"

namespace zent::app {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const char* PluginName(bool input) { return input ? "InputZent" : "OutputZent"; }

}  // namespace

// The order matters: the log view is made before the stored entries are appended to it, and the
// state labels before the first RefreshStatus(). The menus may come before the labels because
// their handlers run only on a click.
MainWindow::MainWindow(hosting::HostRuntime& runtime, ui::qt::QtUiHost& ui)
    : m_runtime(runtime), m_ui(ui) {
    setWindowTitle("Zent host");
    // The plug-ins' dialogs and boxes open over this window.
    m_ui.SetOwnerWindow(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(MakePanels());
    splitter->addWidget(MakeLogAndActions());
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    MakeInputMenu();
    MakeOutputMenu();
    MakeHostMenu();

    m_inputState = new QLabel(this);
    m_outputState = new QLabel(this);
    m_address = new QLabel(Q("Pages: " + m_runtime.Address() + "/"), this);
    statusBar()->addWidget(m_inputState);
    statusBar()->addWidget(m_outputState);
    statusBar()->addPermanentWidget(m_address);
    m_statusTimer = new QTimer(this);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { RefreshStatus(); });
    // Looks again every second, so a state changed by something other than this window's menus
    // shows up as well.
    m_statusTimer->start(1000);
    RefreshStatus();

    // Entries logged before the window existed are shown first; the listener below handles those
    // that follow.
    for (const hosting::LogEntry& entry : m_runtime.Log().After(0))
        AppendLog(Q(hosting::DescribeEntry(entry)));
    // The log may grow on any thread; the window shows it on its own.
    QPointer<MainWindow> self(this);
    // The entry becomes text on the logging thread, since the reference need not outlast this
    // callback. The line is posted to qApp, and self is tested only when the queued call runs, so
    // a line that arrives after the window is gone is dropped.
    m_runtime.Log().SetListener([self](const hosting::LogEntry& entry) {
        const QString line = Q(hosting::DescribeEntry(entry));
        QMetaObject::invokeMethod(qApp, [self, line] { if (self) self->AppendLog(line); },
                                  Qt::QueuedConnection);
    });
    resize(1100, 760);
}

// The listener is taken out first, so that no new lines are posted for a window being torn down.
// Lines already queued find self null later.
MainWindow::~MainWindow() {
    m_runtime.Log().SetListener(nullptr);
    DetachPanels();
}

// A panel pointer is set only where MakePanelBox() embedded a control, so either may be null when
// its plug-in did not start.
void MainWindow::DetachPanels() {
    if (m_inputPanel) m_inputPanel->Detach();
    if (m_outputPanel) m_outputPanel->Detach();
}

QWidget* MainWindow::MakePanels() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(MakePanelBox("&InputZent", true));
    layout->addWidget(MakePanelBox("&OutputZent", false));
    return row;
}

// Wraps one plug-in's panel in a titled box, or explains in its place why there is none. The panel
// pointer is remembered only in the first case, for DetachPanels(). The ampersand is stripped, so
// "&InputZent" reads "InputZent".
QWidget* MainWindow::MakePanelBox(const QString& title, bool input) {
    auto* box = new QGroupBox(QString(title).remove('&'), this);
    auto* layout = new QVBoxLayout(box);
    hosting::PluginHost& plugins = m_runtime.Plugins();
    ui::UserControl* panel = input ? plugins.InputPanel() : plugins.OutputPanel();
    if (panel == nullptr) {
        const auto& slot = input ? plugins.InputSlot() : plugins.OutputSlot();
        auto* missing = new QLabel(Q(slot.ProgId + " is not running:\n" + slot.Problem), box);
        missing->setWordWrap(true);
        layout->addWidget(missing);
        return box;
    }
    auto* widget = m_ui.Embed(*panel, box);
    // Keeps the layout from squeezing the panel below the client size it reports.
    widget->setMinimumSize(panel->ClientWidthPixels(), panel->ClientHeightPixels());
    layout->addWidget(widget);
    (input ? m_inputPanel : m_outputPanel) = widget;
    return box;
}

QWidget* MainWindow::MakeLogAndActions() {
    auto* tabs = new QTabWidget(this);
    m_log = new QPlainTextEdit(tabs);
    m_log->setReadOnly(true);
    // Beyond 5000 lines the view drops the oldest, so a long run does not grow it without limit.
    m_log->setMaximumBlockCount(5000);
    tabs->addTab(m_log, "Event &log");
    tabs->addTab(MakeActionsTab(), "Host &actions");
    return tabs;
}

QWidget* MainWindow::MakeActionsTab() {
    // Kept as a member because DeleteEvent() asks this tab to catch up after removing actions.
    m_actionsTab = new HostActionsTab(m_runtime.Actions(), this);
    // A cell being typed when the host quits is saved all the same.
    connect(qApp, &QCoreApplication::aboutToQuit, m_actionsTab, [tab = m_actionsTab] { tab->CommitEditing(); });
    return m_actionsTab;
}

// Appends the plug-in's own commands to the menu. An item is known to the plug-in by its position:
// of two items, the second calls back with index 1, so the list's order must not be changed here.
void MainWindow::AddPluginMenuItems(QMenu* menu, bool input) {
    hosting::PluginHost& plugins = m_runtime.Plugins();
    host::TextArray items;
    if (input && plugins.Input()) plugins.Input()->InputGetPluginMenuItems(items);
    if (!input && plugins.Output()) plugins.Output()->OutputGetPluginMenuItems(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto index = static_cast<std::int16_t>(i);
        menu->addAction(Q(items[i]) + "...", this, [this, input, index] {
            // The plug-in is looked up again at the click instead of keeping the pointer from when
            // the menu was built.
            hosting::PluginHost& p = m_runtime.Plugins();
            if (input && p.Input()) p.Input()->InputCallMenuItem(index);
            if (!input && p.Output()) p.Output()->OutputCallMenuItem(index);
            RefreshStatus();
        });
    }
}

void MainWindow::MakeInputMenu() {
    QMenu* menu = menuBar()->addMenu("&Input");
    // Decided once, when the window is built: without the plug-in the whole menu is greyed out.
    menu->setEnabled(m_runtime.Plugins().Input() != nullptr);
    menu->addAction("&Add event...", this, [this] { AddEvent(true); });
    menu->addAction("&Modify event...", this, [this] { ModifyEvent(true); });
    menu->addAction("&Delete event...", this, [this] { DeleteEvent(true); });
    menu->addSeparator();
    menu->addAction("&Start monitoring", this, [this] {
        // The refresh after this shows the new state at once rather than at the next timer tick.
        m_runtime.Plugins().SetMonitoring(true);
        RefreshStatus();
    });
    menu->addAction("S&top monitoring", this, [this] {
        m_runtime.Plugins().SetMonitoring(false);
        RefreshStatus();
    });
    menu->addSeparator();
    AddPluginMenuItems(menu, true);
    menu->addAction("&Configure...", this, [this] {
        m_runtime.Plugins().Configure(true);
        RefreshStatus();
    });
    menu->addAction("A&bout InputZent", this, [this] {
        if (auto* input = m_runtime.Plugins().Input()) input->InputDisplayAboutBox();
    });
    menu->addAction("Last &error", this, [this] { ShowLastError(true); });
}

void MainWindow::MakeOutputMenu() {
    QMenu* menu = menuBar()->addMenu("&Output");
    // As with the input menu, this is settled when the window is built and not looked at again.
    menu->setEnabled(m_runtime.Plugins().Output() != nullptr);
    menu->addAction("&Add event...", this, [this] { AddEvent(false); });
    menu->addAction("&Modify event...", this, [this] { ModifyEvent(false); });
    menu->addAction("&Delete event...", this, [this] { DeleteEvent(false); });
    menu->addSeparator();
    menu->addAction("&Fire output event...", this, [this] { FireOutputEvent(); });
    menu->addSeparator();
    AddPluginMenuItems(menu, false);
    menu->addAction("&Configure...", this, [this] {
        m_runtime.Plugins().Configure(false);
        RefreshStatus();
    });
    menu->addAction("A&bout OutputZent", this, [this] {
        if (auto* output = m_runtime.Plugins().Output()) output->OutputDisplayAboutBox();
    });
    menu->addAction("Last &error", this, [this] { ShowLastError(false); });
}

void MainWindow::MakeHostMenu() {
    QMenu* menu = menuBar()->addMenu("&Host");
    menu->addAction("&Pages...", this, [this] {
        QString text;
        // The addresses are read at the click, so the box lists those valid at that moment.
        for (const std::string& page : m_runtime.PageAddresses()) text += Q(page) + "\n";
        QMessageBox::information(this, "Zent host pages", text);
    });
    menu->addSeparator();
    // Leaving through quit() raises aboutToQuit, on which the actions tab saves a cell still being
    // typed.
    auto* quit = menu->addAction("&Quit", qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence::Quit);
}

// Returns an empty string when the person cancels or leaves the field blank; callers stop on that.
// With the counter at 4 the suggestion is IN-4 or OUT-4, as both kinds share one counter.
std::string MainWindow::AskNewEventId(bool input) {
    bool ok = false;
    const QString suggested = QString("%1-%2").arg(input ? "IN" : "OUT").arg(m_nextEventNumber);
    const QString id = QInputDialog::getText(this, QString("Add %1 event").arg(PluginName(input)),
                                             "The host's event ID:", QLineEdit::Normal, suggested, &ok)
                           .trimmed();
    if (!ok || id.isEmpty()) return {};
    // Moves on only when an ID was accepted, even one typed over the suggestion, so a cancelled
    // dialog offers the same number again.
    ++m_nextEventNumber;
    return id.toStdString();
}

// The list is editable, so an ID that is not listed can be typed as well. If the plug-in gives no
// list, it opens empty. Cancelling returns an empty string, as in AskNewEventId().
std::string MainWindow::PickEventId(bool input, const QString& action) {
    QStringList choices;
    for (const std::string& id : m_runtime.Plugins().EventIds(input).value_or(std::vector<std::string>{}))
        choices << Q(id);
    bool ok = false;
    const QString id = QInputDialog::getItem(this, QString("%1 %2 event").arg(action, PluginName(input)),
                                             "Event ID:", choices, 0, true, &ok)
                           .trimmed();
    return ok ? id.toStdString() : std::string();
}

// Turns a result code into words: 1 is done, 2 is cancelled, anything else failed. Deleting IN-4
// with result 1 shows "Delete event IN-4: done (1)" for five seconds.
void MainWindow::Report(const QString& action, int result) {
    const QString meaning = result == 1 ? "done" : result == 2 ? "cancelled" : "failed";
    statusBar()->showMessage(QString("%1: %2 (%3)").arg(action, meaning).arg(result), 5000);
    RefreshStatus();
}

void MainWindow::AddEvent(bool input) { RunEventMember(input, hosting::EventMember::Add); }

void MainWindow::ModifyEvent(bool input) { RunEventMember(input, hosting::EventMember::Modify); }

// Asked first: a delete cannot be undone, and host actions that name the event are offered
// for removal with it.
void MainWindow::DeleteEvent(bool input) {
    const std::string id = PickEventId(input, "Delete");
    if (id.empty()) return;
    // Looked up before the question, because the person is shown these actions and chooses what
    // happens to them.
    const auto naming = hosting::ActionsNaming(m_runtime.Actions().All(), input, id);
    const DeleteChoice choice = AskToDeleteEvent(this, PluginName(input), id, naming, input);
    if (choice == DeleteChoice::Cancel) return;
    host::HalvaneEvent event;
    event.EventID = id;
    const auto result = m_runtime.Plugins().RunEventMember(input, hosting::EventMember::Delete, event);
    // A missing result is reported as 0, which reads as failed.
    Report(QString("Delete event %1").arg(Q(id)), result.value_or(0));
    // The actions go only after the plug-in confirmed the delete with 1. A failed, cancelled or
    // missing result leaves them all in place, since the event may still exist.
    if (result != 1 || choice != DeleteChoice::DeleteWithActions) return;
    try {
        // The message counts what was really removed, which can differ from the list shown if the
        // table changed while the question was open. It takes the place of the one from Report().
        const auto removed = m_runtime.Actions().RemoveNaming(input, id);
        statusBar()->showMessage(QString("Deleted event %1 and %2 host action(s) naming it")
                                     .arg(Q(id)).arg(removed.size()), 5000);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, "Host actions", Q(std::string("Not removed: ") + e.what()));
    }
    // Shows the removal in the tab at once instead of at its next timer tick.
    m_actionsTab->FollowTable();
}

// First half of adding or modifying: gets the ID, a new one for Add and an existing one otherwise,
// then hands over to the overload that takes it. Deleting has its own path because of its
// question.
void MainWindow::RunEventMember(bool input, hosting::EventMember member) {
    const char* action = member == hosting::EventMember::Add ? "Add" : "Modify";
    const std::string id = member == hosting::EventMember::Add ? AskNewEventId(input)
                                                               : PickEventId(input, action);
    if (id.empty()) return;
    RunEventMember(input, member, id);
}

// Does the call for an ID already known. The event carries nothing but that ID, and a missing
// result is reported as 0, so it reads as failed.
void MainWindow::RunEventMember(bool input, hosting::EventMember member, const std::string& id) {
    const char* action = member == hosting::EventMember::Add ? "Add" : "Modify";
    host::HalvaneEvent event;
    event.EventID = id;
    const auto result = m_runtime.Plugins().RunEventMember(input, member, event);
    Report(QString("%1 event %2").arg(action, Q(id)), result.value_or(0));
}

void MainWindow::FireOutputEvent() {
    const std::string id = PickEventId(false, "Fire");
    if (id.empty()) return;
    // The result is passed straight to Report(), so the same codes apply as for adding and
    // deleting.
    Report("Fire output event " + Q(id), m_runtime.Plugins().FireOutputEvent(id, "fired from the window"));
}

void MainWindow::ShowLastError(bool input) {
    hosting::PluginHost& plugins = m_runtime.Plugins();
    // Stays null when the plug-in is not running. Otherwise it holds the error alive while the raw
    // pointer below is used to describe it.
    std::shared_ptr<host::HalvaneError> error;
    if (input && plugins.Input()) error = plugins.Input()->InputErrorDetails();
    if (!input && plugins.Output()) error = plugins.Output()->OutputErrorDetails();
    // The title stands in the box too: a narrow box's title bar cuts it.
    const QString title = QString("%1: last error").arg(PluginName(input));
    QMessageBox box(QMessageBox::Information, title, title, QMessageBox::Ok, this);
    box.setInformativeText(Q(hosting::DescribeLastError(error.get())));
    box.exec();
}

// Tells three cases apart: no plug-in, monitoring and not monitoring. OutputState() knows only
// two, as there is no monitoring to report there.
QString MainWindow::InputState() const {
    hosting::PluginHost& plugins = m_runtime.Plugins();
    auto* input = plugins.Input();
    if (input == nullptr) return "InputZent: not running";
    return input->InputMonitoring() ? "InputZent: monitoring" : "InputZent: not monitoring";
}

QString MainWindow::OutputState() const {
    return m_runtime.Plugins().Output() != nullptr ? "OutputZent: ready" : "OutputZent: not running";
}

// Needs both labels to exist. It is called by the timer, by Report() and by the menu commands that
// may change a state.
void MainWindow::RefreshStatus() {
    m_inputState->setText(InputState());
    m_outputState->setText(OutputState());
}

// Must run on the window's thread, which is why the log listener queues its call instead of making
// it directly.
void MainWindow::AppendLog(const QString& line) { m_log->appendPlainText(line); }

}  // namespace zent::app
