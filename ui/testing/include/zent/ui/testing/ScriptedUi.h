// A UiHost for tests. It records every message box, input box, pop-up menu and started
// program in order, answers from a script, runs a test's action when a form is shown
// modally, and ticks timers only when the test says so.
//
// Answers that the script does not give: a message box gets its first button (OK or Yes),
// an input box is cancelled, a pop-up menu is dismissed. A form shown modally without a
// scripted action, or left open by its action, is closed as by its close box (Unload) and
// noted in Problems().
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zent/ui/Form.h"
#include "zent/ui/UiHost.h"

namespace zent::ui::testing {

struct MsgBoxRecord {
    std::string prompt;
    MsgBoxButtons buttons = MsgBoxButtons::OkOnly;
    MsgBoxIcon icon = MsgBoxIcon::None;
    std::string title;
    MsgBoxResult answer = MsgBoxResult::Ok;
};

struct InputBoxRecord {
    std::string prompt;
    std::string title;
    std::string defaultText;
    std::string answer;
};

struct ProgramRecord {
    std::string program;
    std::vector<std::string> arguments;
};

struct PopupRecord {
    std::string owner;
    std::string menu;
    std::optional<std::pair<int, int>> position;
    std::string chosen;  // name of the entry chosen, empty when dismissed
};

class ScriptedUi : public UiHost {
public:
    using FormAction = std::function<void(Form&)>;

    // --- the script ---
    void AnswerMsgBox(MsgBoxResult answer) { m_msgBoxAnswers.push_back(answer); }
    void AnswerInputBox(std::string text) { m_inputBoxAnswers.emplace_back(std::move(text)); }
    void CancelInputBox() { m_inputBoxAnswers.emplace_back(std::nullopt); }
    // What a person does the next time the form of this name is shown modally; actions for
    // one form run in the order given, one per showing.
    void OnModal(const std::string& formName, FormAction action);
    template <class F>
    void OnModal(const std::string& formName, std::function<void(F&)> action) {
        OnModal(formName, [action = std::move(action)](Form& form) {
            action(dynamic_cast<F&>(form));
        });
    }
    // The entry (by menu name) chosen at the next pop-up menu; "" dismisses it.
    void ChoosePopupEntry(std::string menuName) { m_popupChoices.push_back(std::move(menuName)); }
    void SetProgramsStart(bool start) { m_programsStart = start; }
    // Watched programs that start then end with this failure (empty: they succeed).
    void SetProgramsFailWith(std::string reason) { m_programsFailWith = std::move(reason); }

    // --- what happened ---
    const std::vector<MsgBoxRecord>& MessageBoxes() const { return m_msgBoxes; }
    const std::vector<InputBoxRecord>& InputBoxes() const { return m_inputBoxes; }
    const std::vector<ProgramRecord>& Programs() const { return m_programs; }
    const std::vector<PopupRecord>& Popups() const { return m_popups; }
    // Names of the forms shown modally, in the order they were shown.
    const std::vector<std::string>& ModalShows() const { return m_modalShows; }
    const std::vector<std::string>& Problems() const { return m_problems; }
    // "begin" and "end" for each blocking wait, in order.
    const std::vector<std::string>& BlockingWaits() const { return m_blockingWaits; }
    // Scripted answers and actions not used yet.
    size_t UnusedScript() const;

    // A form that is shown now (visible, or stepped aside within its modal session).
    Form* FindShownForm(const std::string& name) const;

    // --- timers, by hand ---
    std::vector<int> RunningTimers() const;
    int TimerInterval(int id) const;  // 0 when not running
    // Runs one tick of every timer running now, in the order they were started; a timer
    // stopped by an earlier tick of the round is skipped.
    void TickAll();
    bool Tick(int id);

    // --- UiHost ---
    MsgBoxResult MsgBox(const std::string& prompt, MsgBoxButtons buttons, MsgBoxIcon icon,
                        const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    bool StartProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    bool StartProgramWatched(const std::string& program, const std::vector<std::string>& arguments,
                             std::function<void(const std::string&)> onFailure) override;
    void BeginBlockingWait() override { m_blockingWaits.push_back("begin"); }
    void EndBlockingWait() override { m_blockingWaits.push_back("end"); }
    int StartTimer(int intervalMs, std::function<void()> tick) override;
    void StopTimer(int id) override;
    void PopupMenu(Container& owner, Menu& menu,
                   std::optional<std::pair<int, int>> positionTwips) override;

protected:
    void RunModal(Form& form) override;
    void FormStateChanged(Form& form) override;
    void FormDestroyed(Form& form) override;

private:
    struct HostTimer {
        int interval = 0;
        std::function<void()> tick;
    };

    std::deque<MsgBoxResult> m_msgBoxAnswers;
    std::deque<std::optional<std::string>> m_inputBoxAnswers;
    std::map<std::string, std::deque<FormAction>> m_modalActions;
    std::deque<std::string> m_popupChoices;
    bool m_programsStart = true;
    std::string m_programsFailWith;

    std::vector<MsgBoxRecord> m_msgBoxes;
    std::vector<InputBoxRecord> m_inputBoxes;
    std::vector<ProgramRecord> m_programs;
    std::vector<PopupRecord> m_popups;
    std::vector<std::string> m_modalShows;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_blockingWaits;

    std::vector<Form*> m_shownForms;
    std::map<int, HostTimer> m_timers;
    int m_lastTimerId = 0;
};

}  // namespace zent::ui::testing
