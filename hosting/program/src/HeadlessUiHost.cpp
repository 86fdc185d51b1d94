#include "zent/hosting/program/HeadlessUiHost.h"

#include "zent/hosting/plugins/EditorAnswers.h"
#include "zent/hosting/runtime/HeadlessLoop.h"
#include "zent/ui/Ui.h"

namespace zent::hosting {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string FormTitle(const ui::Form& form) {
    return form.Caption().empty() ? form.Name() : Quoted(form.Caption());
}

}  // namespace

ui::MsgBoxResult CancelAnswer(ui::MsgBoxButtons buttons) {
    switch (buttons) {
        case ui::MsgBoxButtons::OkCancel: return ui::MsgBoxResult::Cancel;
        case ui::MsgBoxButtons::YesNo: return ui::MsgBoxResult::No;
        case ui::MsgBoxButtons::OkOnly: break;
    }
    return ui::MsgBoxResult::Ok;
}

bool AnswerQueuedEditor(EditorAnswers& answers, ui::Form& form,
                        const std::function<void(const std::string&)>& note) {
    std::string problem;
    if (!answers.TryAnswer(form, problem)) return false;
    note(problem.empty() ? "event editor filled in by the host and left with OK"
                         : "event editor cancelled by the host: " + problem);
    if (form.InModalSession()) form.Unload();
    return true;
}

HeadlessUiHost::HeadlessUiHost(HeadlessLoop& loop, EditorAnswers& answers,
                               std::function<void(const std::string&)> note)
    : m_loop(loop), m_answers(answers), m_note(std::move(note)) {}

ui::MsgBoxResult HeadlessUiHost::MsgBox(const std::string& prompt, ui::MsgBoxButtons buttons,
                                        ui::MsgBoxIcon, const std::string& title) {
    const ui::MsgBoxResult answer = CancelAnswer(buttons);
    m_note("message box " + (title.empty() ? std::string() : Quoted(title) + " ") +
           Quoted(prompt) + " answered " +
           (answer == ui::MsgBoxResult::Ok ? "OK (its only button)"
            : answer == ui::MsgBoxResult::No ? "No" : "Cancel") +
           " (no display)");
    return answer;
}

std::string HeadlessUiHost::InputBox(const std::string& prompt, const std::string&,
                                     const std::string&) {
    m_note("input box " + Quoted(prompt) + " answered Cancel (no display)");
    return {};
}

bool HeadlessUiHost::StartProgram(const std::string& program, const std::vector<std::string>&) {
    m_note("program " + Quoted(program) + " not started (no display)");
    return false;
}

int HeadlessUiHost::StartTimer(int intervalMs, std::function<void()> tick) {
    return m_loop.StartTimer(intervalMs, std::move(tick));
}

void HeadlessUiHost::StopTimer(int id) { m_loop.StopTimer(id); }

void HeadlessUiHost::PopupMenu(ui::Container&, ui::Menu&, std::optional<std::pair<int, int>>) {
    m_note("pop-up menu dismissed (no display)");
}

void HeadlessUiHost::RunModal(ui::Form& form) {
    if (AnswerQueuedEditor(m_answers, form, m_note)) return;
    // Read before the form is closed: touching an unloaded form would load it again.
    const std::string title = FormTitle(form);
    auto* cancel = dynamic_cast<ui::CommandButton*>(form.FindControl("CancelButton"));
    if (cancel != nullptr && cancel->Enabled() && cancel->Visible()) cancel->UserClick();
    if (form.InModalSession()) form.Unload();
    m_note("dialog " + title + " answered Cancel (no display)");
}

void HeadlessUiHost::FormStateChanged(ui::Form& form) {
    if (form.Visible() && !form.InModalSession())
        m_note("window " + FormTitle(form) + " not shown (no display)");
}

void HeadlessUiHost::FormDestroyed(ui::Form&) {}

}  // namespace zent::hosting
