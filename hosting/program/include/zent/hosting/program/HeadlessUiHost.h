// The way out to a person when there is none: the host without windows. Every dialog is
// answered at once as a person pressing Cancel would (a message box gets Cancel, No, or its
// only button; an input box is cancelled; a modal form is left through its Cancel button or
// closed), and each is noted, so nothing waits for a person who is not there. Timers run on
// the HeadlessLoop. An event editor for which the host queued an answer is filled in instead.
#pragma once

#include <functional>
#include <string>

#include "zent/ui/UiHost.h"

namespace zent::hosting {

class EditorAnswers;
class HeadlessLoop;

// When the host queued an answer for this form (the event editor), fills it in, notes what
// was done and returns true. Both the headless and the windowed host call it first.
bool AnswerQueuedEditor(EditorAnswers& answers, ui::Form& form,
                        const std::function<void(const std::string&)>& note);

class HeadlessUiHost : public ui::UiHost {
public:
    HeadlessUiHost(HeadlessLoop& loop, EditorAnswers& answers,
                   std::function<void(const std::string&)> note);

    ui::MsgBoxResult MsgBox(const std::string& prompt, ui::MsgBoxButtons buttons,
                            ui::MsgBoxIcon icon, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    bool StartProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    int StartTimer(int intervalMs, std::function<void()> tick) override;
    void StopTimer(int id) override;
    void PopupMenu(ui::Container& owner, ui::Menu& menu,
                   std::optional<std::pair<int, int>> positionTwips) override;

protected:
    void RunModal(ui::Form& form) override;
    void FormStateChanged(ui::Form& form) override;
    void FormDestroyed(ui::Form& form) override;

private:
    HeadlessLoop& m_loop;
    EditorAnswers& m_answers;
    std::function<void(const std::string&)> m_note;
};

// What Cancel is on a message box with these buttons.
ui::MsgBoxResult CancelAnswer(ui::MsgBoxButtons buttons);

}  // namespace zent::hosting
