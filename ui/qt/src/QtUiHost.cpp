#include "zent/ui/qt/QtUiHost.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include "MenuBinding.h"
#include "QtConvert.h"
#include "QtGuard.h"
#include "WindowPlacement.h"

namespace zent::ui::qt {

namespace {

constexpr const char* kPlacedProperty = "zentPlaced";
// How long a program may take to start before it counts as not started.
constexpr int kStartWaitMs = 5000;
constexpr int kMostReasonChars = 200;

// A title bar's buttons and margins beside its text.
constexpr int kTitleBarExtraPixels = 140;

QMessageBox::Icon ToQtIcon(MsgBoxIcon icon) {
    switch (icon) {
    case MsgBoxIcon::Critical: return QMessageBox::Critical;
    case MsgBoxIcon::Question: return QMessageBox::Question;
    case MsgBoxIcon::Exclamation: return QMessageBox::Warning;
    case MsgBoxIcon::Information: return QMessageBox::Information;
    case MsgBoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Eats what a person did with mouse and keyboard while it is installed.
class InputDropper : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

QtUiHost::QtUiHost(std::string applicationTitle) : m_title(std::move(applicationTitle)) {}

QtUiHost::~QtUiHost() {
    for (auto& [id, timer] : m_timers) delete timer.data();
    for (auto& [form, window] : m_windows) {
        if (window.isNull()) continue;
        window->Detach();
        delete window.data();
    }
}

MsgBoxResult QtUiHost::MsgBox(const std::string& prompt, MsgBoxButtons buttons, MsgBoxIcon icon,
                              const std::string& title) {
    QMessageBox box(ToQtIcon(icon), ToQt(title.empty() ? m_title : title), ToQtLines(prompt),
                    QMessageBox::NoButton, OwnerFor(nullptr));
    const bool yesNo = buttons == MsgBoxButtons::YesNo;
    const QMessageBox::StandardButtons offered =
        yesNo ? (QMessageBox::Yes | QMessageBox::No)
        : buttons == MsgBoxButtons::OkCancel ? (QMessageBox::Ok | QMessageBox::Cancel)
                                             : QMessageBox::StandardButtons(QMessageBox::Ok);
    box.setStandardButtons(offered);
    box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgBoxResult::Yes;
    case QMessageBox::No: return MsgBoxResult::No;
    case QMessageBox::Cancel: return MsgBoxResult::Cancel;
    case QMessageBox::Ok: return MsgBoxResult::Ok;
    default:
        // Closed by its close box or Escape: the answer a cancel gives, or No, or OK.
        return yesNo ? MsgBoxResult::No
               : buttons == MsgBoxButtons::OkCancel ? MsgBoxResult::Cancel
                                                    : MsgBoxResult::Ok;
    }
}

std::string QtUiHost::InputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultText) {
    QInputDialog dialog(OwnerFor(nullptr));
    const QString caption = ToQt(title.empty() ? m_title : title);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(ToQtLines(prompt));
    dialog.setTextValue(ToQt(defaultText));
    // Wide enough for its whole title: a window manager cuts a long one in the middle.
    dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(caption) + kTitleBarExtraPixels);
    if (dialog.exec() != QDialog::Accepted) return std::string();
    return FromQt(dialog.textValue());
}

bool QtUiHost::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments) list << ToQt(argument);
    return QProcess::startDetached(ToQt(program), list);
}

bool QtUiHost::StartProgramWatched(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   std::function<void(const std::string&)> onFailure) {
    QStringList list;
    for (const auto& argument : arguments) list << ToQt(argument);
    // Not parented: a program still running when the host goes keeps running.
    auto* process = new QProcess();
    process->setProgram(ToQt(program));
    process->setArguments(list);
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, program, onFailure](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && exitCode == 0) return;
                         std::string reason =
                             status == QProcess::NormalExit
                                 ? program + " ended with status " + std::to_string(exitCode)
                                 : program + " stopped";
                         // The program's own last word says most: "no browser", "not as root".
                         const QString said = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
                         if (!said.isEmpty())
                             reason += ": " + FromQt(said.section('\n', -1).left(kMostReasonChars));
                         if (onFailure) Guarded("program watch", [&] { onFailure(reason); });
                     });
    process->start();
    if (!process->waitForStarted(kStartWaitMs)) {
        delete process;
        return false;
    }
    return true;
}

int QtUiHost::StartTimer(int intervalMs, std::function<void()> tick) {
    const int id = ++m_lastTimerId;
    auto* timer = new QTimer();
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [tick = std::move(tick)] { Guarded("timer", tick); });
    m_timers[id] = timer;
    timer->start();
    return id;
}

void QtUiHost::StopTimer(int id) {
    const auto found = m_timers.find(id);
    if (found == m_timers.end()) return;
    if (!found->second.isNull()) {
        found->second->stop();
        // A tick may stop its own timer; the timer goes once its signal has returned.
        found->second->deleteLater();
    }
    m_timers.erase(found);
}

void QtUiHost::BeginBlockingWait() {
    if (m_blockingWaits++ > 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // What the form changed just before (a status text) is painted before the thread blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUiHost::EndBlockingWait() {
    if (m_blockingWaits == 0 || --m_blockingWaits > 0) return;
    // The clicks and keys queued while the thread was blocked are read now and dropped.
    InputDropper dropper;
    qApp->installEventFilter(&dropper);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&dropper);
    QApplication::restoreOverrideCursor();
}

QWidget* QtUiHost::ClientWidgetOf(const Container& owner) const {
    if (const auto* form = dynamic_cast<const Form*>(&owner)) {
        QtFormWindow* window = WindowOf(*form);
        return window == nullptr ? nullptr : &window->View();
    }
    const auto found = m_embedded.find(&owner);
    return found == m_embedded.end() ? nullptr : found->second.data();
}

void QtUiHost::PopupMenu(Container& owner, Menu& menu,
                         std::optional<std::pair<int, int>> positionTwips) {
    QWidget* client = ClientWidgetOf(owner);
    QPoint at = QCursor::pos();
    if (positionTwips && client != nullptr)
        at = client->mapToGlobal(
            QPoint(TwipsToPixels(positionTwips->first), TwipsToPixels(positionTwips->second)));
    ExecPopup(menu, at);
}

QtFormWindow* QtUiHost::WindowOf(const Form& form) const {
    const auto found = m_windows.find(&form);
    return found == m_windows.end() ? nullptr : found->second.data();
}

QtUserControlWidget* QtUiHost::Embed(UserControl& control, QWidget* parent) {
    auto* widget = new QtUserControlWidget(control, parent);
    // Held by a guarded pointer: the host program owns the widget and may delete it.
    m_embedded[&control] = widget;
    return widget;
}

QtFormWindow& QtUiHost::EnsureWindow(Form& form) {
    QtFormWindow* window = WindowOf(form);
    if (window == nullptr) {
        window = new QtFormWindow(form);
        m_windows[&form] = window;
    }
    return *window;
}

QWidget* QtUiHost::OwnerFor(const Form* showing) const {
    for (auto it = m_modalStack.rbegin(); it != m_modalStack.rend(); ++it) {
        if (*it == showing) continue;
        QtFormWindow* window = WindowOf(**it);
        if (window != nullptr && window->isVisible()) return window;
    }
    return m_ownerWindow.data();
}

void QtUiHost::ShowWindow(Form& form) {
    QtFormWindow& window = EnsureWindow(form);
    const Qt::WindowModality modality =
        form.InModalSession() ? Qt::ApplicationModal : Qt::NonModal;
    if (window.windowModality() != modality) {
        // Qt takes a new modality only while the window is hidden.
        window.hide();
        window.setWindowModality(modality);
    }
    window.Sync();
    // Placed once, when it first opens; afterwards it stays where the person left it (a
    // moved window keeps its place when it is shown again).
    if (!window.property(kPlacedProperty).toBool()) {
        if (form.Left() == 0 && form.Top() == 0) PlaceOver(window, OwnerFor(&form));
        else KeepOnScreen(window);
        window.setProperty(kPlacedProperty, true);
    }
    window.show();
    // The offscreen platform has no stacking order and says so on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) window.raise();
}

void QtUiHost::DropWindow(const Form& form) {
    const auto found = m_windows.find(&form);
    if (found == m_windows.end()) return;
    if (!found->second.isNull()) {
        found->second->Detach();
        found->second->hide();
        // The window may be the one whose button unloaded the form.
        found->second->deleteLater();
    }
    m_windows.erase(found);
}

void QtUiHost::RunModal(Form& form) {
    ShowWindow(form);
    QEventLoop loop;
    m_loops[&form] = &loop;
    m_modalStack.push_back(&form);
    if (form.InModalSession()) loop.exec();
    std::erase(m_modalStack, &form);
    m_loops.erase(&form);
}

void QtUiHost::FormStateChanged(Form& form) {
    if (!form.Loaded()) {
        DropWindow(form);
    } else if (form.Visible()) {
        ShowWindow(form);
    } else if (QtFormWindow* window = WindowOf(form)) {
        window->hide();
    }
    const auto loop = m_loops.find(&form);
    if (loop != m_loops.end() && !form.InModalSession()) loop->second->quit();
}

void QtUiHost::FormDestroyed(Form& form) {
    DropWindow(form);
    const auto loop = m_loops.find(&form);
    if (loop != m_loops.end()) loop->second->quit();
}

}  // namespace zent::ui::qt
