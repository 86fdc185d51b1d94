// The UiHost that a person uses: forms as Qt windows, Qt message and input boxes, QTimer
// timers, QMenu pop-ups and programs started detached. A QApplication must exist while it
// is in use, and the host must outlive every form and user control it shows.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zent/ui/UiHost.h"
#include "zent/ui/UserControl.h"
#include "zent/ui/qt/QtFormWindow.h"
#include "zent/ui/qt/QtUserControlWidget.h"

class QEventLoop;

namespace zent::ui::qt {

class QtUiHost : public UiHost {
public:
    // The title of message and input boxes given no title of their own.
    explicit QtUiHost(std::string applicationTitle = "Zent");
    ~QtUiHost() override;

    MsgBoxResult MsgBox(const std::string& prompt, MsgBoxButtons buttons, MsgBoxIcon icon,
                        const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    bool StartProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    bool StartProgramWatched(const std::string& program, const std::vector<std::string>& arguments,
                             std::function<void(const std::string&)> onFailure) override;
    int StartTimer(int intervalMs, std::function<void()> tick) override;
    void StopTimer(int id) override;
    void PopupMenu(Container& owner, Menu& menu,
                   std::optional<std::pair<int, int>> positionTwips) override;
    void BeginBlockingWait() override;
    void EndBlockingWait() override;

    // The window showing a form now, nullptr when the form is not shown.
    QtFormWindow* WindowOf(const Form& form) const;
    // A widget showing a user control inside the host program's own window.
    QtUserControlWidget* Embed(UserControl& control, QWidget* parent);
    // The program's main window: what a form or box opens over when no dialog is open.
    void SetOwnerWindow(QWidget* window) { m_ownerWindow = window; }
    // What a new window or box opens over: the innermost open dialog other than `showing`,
    // else the owner window; nullptr for none.
    QWidget* OwnerFor(const Form* showing) const;

protected:
    void RunModal(Form& form) override;
    void FormStateChanged(Form& form) override;
    void FormDestroyed(Form& form) override;

private:
    QtFormWindow& EnsureWindow(Form& form);
    void ShowWindow(Form& form);
    void DropWindow(const Form& form);
    QWidget* ClientWidgetOf(const Container& owner) const;

    std::string m_title;
    std::map<const Form*, QPointer<QtFormWindow>> m_windows;
    std::map<const Form*, QEventLoop*> m_loops;
    std::vector<const Form*> m_modalStack;  // the dialogs running, innermost last
    QPointer<QWidget> m_ownerWindow;
    std::map<const Container*, QPointer<QtUserControlWidget>> m_embedded;
    std::map<int, QPointer<QTimer>> m_timers;
    int m_lastTimerId = 0;
    int m_blockingWaits = 0;
};

}  // namespace zent::ui::qt
