// The host's main window: both plug-ins' status panels, the event log, the host actions table,
// and the host's own actions on each plug-in in its menu (events, monitoring, the plug-in's
// menu items and configuration, about box, last error). The status bar shows both plug-ins'
// state and the page address. Every plug-in call runs here, on the UI thread.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <string>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QTableWidget;
class QTimer;

namespace zent::hosting {
enum class EventMember;
class HostRuntime;
struct LogEntry;
}  // namespace zent::hosting
namespace zent::ui::qt { class QtUiHost; class QtUserControlWidget; }

namespace zent::app {

class HostActionsTab;

class MainWindow : public QMainWindow {
public:
    MainWindow(hosting::HostRuntime& runtime, ui::qt::QtUiHost& ui);
    ~MainWindow() override;

    // Lets go of the plug-ins' panels before the plug-ins end.
    void DetachPanels();
    // The status bar's texts, as shown.
    QString InputState() const;
    QString OutputState() const;
    HostActionsTab& ActionsTab() const { return *m_actionsTab; }

private:
    QWidget* MakePanels();
    QWidget* MakePanelBox(const QString& title, bool input);
    QWidget* MakeLogAndActions();
    QWidget* MakeActionsTab();
    void MakeInputMenu();
    void MakeOutputMenu();
    void MakeHostMenu();
    void AddPluginMenuItems(QMenu* menu, bool input);
    void AppendLog(const QString& line);
    void RefreshStatus();

    // The host's actions on the plug-ins.
    void AddEvent(bool input);
    void ModifyEvent(bool input);
    void DeleteEvent(bool input);
    void RunEventMember(bool input, hosting::EventMember member);
    void RunEventMember(bool input, hosting::EventMember member, const std::string& id);
    void FireOutputEvent();
    void ShowLastError(bool input);
    // An event ID the person types (add) or picks from the plug-in's IDs; empty when cancelled.
    std::string AskNewEventId(bool input);
    std::string PickEventId(bool input, const QString& action);
    void Report(const QString& action, int result);

    hosting::HostRuntime& m_runtime;
    ui::qt::QtUiHost& m_ui;
    QPointer<ui::qt::QtUserControlWidget> m_inputPanel;
    QPointer<ui::qt::QtUserControlWidget> m_outputPanel;
    QPlainTextEdit* m_log = nullptr;
    HostActionsTab* m_actionsTab = nullptr;
    QLabel* m_inputState = nullptr;
    QLabel* m_outputState = nullptr;
    QLabel* m_address = nullptr;
    QTimer* m_statusTimer = nullptr;
    int m_nextEventNumber = 1;
};

}  // namespace zent::app
