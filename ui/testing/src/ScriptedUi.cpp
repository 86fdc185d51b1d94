/*
 * Plays the user's part by taking answers from the front of scripted queues and recording each
 * request with its outcome. An answer is used up even when it does not fit the request. Shown
 * forms are tracked as plain pointers, which FormStateChanged adds and drops and FormDestroyed
 * removes. Timers are map entries that run only through Tick, so no real time is involved.
 */
#include "zent/ui/testing/ScriptedUi.h"

#include <algorithm>

#include "zent/ui/Menu.h"

namespace zent::ui::testing {

namespace {

// OkOnly and OkCancel both begin with OK; only YesNo differs.
MsgBoxResult FirstButton(MsgBoxButtons buttons) {
    return buttons == MsgBoxButtons::YesNo ? MsgBoxResult::Yes : MsgBoxResult::Ok;
}

bool Offers(MsgBoxButtons buttons, MsgBoxResult answer) {
    switch (buttons) {
    case MsgBoxButtons::OkOnly: return answer == MsgBoxResult::Ok;
    case MsgBoxButtons::OkCancel: return answer == MsgBoxResult::Ok || answer == MsgBoxResult::Cancel;
    case MsgBoxButtons::YesNo: return answer == MsgBoxResult::Yes || answer == MsgBoxResult::No;
    }
    return false;
}

}  // namespace

void ScriptedUi::OnModal(const std::string& formName, FormAction action) {
    m_modalActions[formName].push_back(std::move(action));
}

size_t ScriptedUi::UnusedScript() const {
    size_t count = m_msgBoxAnswers.size() + m_inputBoxAnswers.size() + m_popupChoices.size();
    // A form whose actions have all run keeps an empty queue in the map, which adds nothing here.
    for (const auto& [name, actions] : m_modalActions) count += actions.size();
    return count;
}

Form* ScriptedUi::FindShownForm(const std::string& name) const {
    const auto found = std::find_if(m_shownForms.begin(), m_shownForms.end(),
                                    [&](const Form* form) { return form->Name() == name; });
    // When several shown forms share a name, the one that has been in the list longest is
    // returned.
    return found == m_shownForms.end() ? nullptr : *found;
}

MsgBoxResult ScriptedUi::MsgBox(const std::string& prompt, MsgBoxButtons buttons,
                                MsgBoxIcon icon, const std::string& title) {
    MsgBoxResult answer = FirstButton(buttons);
    if (!m_msgBoxAnswers.empty()) {
        answer = m_msgBoxAnswers.front();
        m_msgBoxAnswers.pop_front();
        // Yes scripted for an OkCancel box is noted as a problem and replaced by Ok, so the caller
        // never gets an answer its buttons could not give.
        if (!Offers(buttons, answer)) {
            m_problems.push_back("message box \"" + prompt + "\" has no such button");
            answer = FirstButton(buttons);
        }
    }
    m_msgBoxes.push_back({prompt, buttons, icon, title, answer});
    return answer;
}

std::string ScriptedUi::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
    std::string answer;
    if (!m_inputBoxAnswers.empty()) {
        // A cancelled box returns an empty string, so neither the caller nor the record can tell
        // it from an empty text that was accepted.
        answer = m_inputBoxAnswers.front().value_or("");
        m_inputBoxAnswers.pop_front();
    }
    m_inputBoxes.push_back({prompt, title, defaultText, answer});
    return answer;
}

bool ScriptedUi::StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) {
    // Recorded before the result is known, so programs set to fail at starting are listed too.
    m_programs.push_back({program, arguments});
    return m_programsStart;
}

bool ScriptedUi::StartProgramWatched(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     std::function<void(const std::string&)> onFailure) {
    if (!StartProgram(program, arguments)) return false;
    // The failure is reported inside this call, before true is returned, so the caller must be
    // ready for onFailure before it starts the program.
    if (!m_programsFailWith.empty() && onFailure) onFailure(m_programsFailWith);
    return true;
}

int ScriptedUi::StartTimer(int intervalMs, std::function<void()> tick) {
    // Ids count up from 1 and are not reused. Zero is therefore free to mean no timer, and the
    // map's key order is also the start order.
    m_timers[++m_lastTimerId] = {intervalMs, std::move(tick)};
    return m_lastTimerId;
}

void ScriptedUi::StopTimer(int id) { m_timers.erase(id); }

std::vector<int> ScriptedUi::RunningTimers() const {
    std::vector<int> ids;
    for (const auto& [id, timer] : m_timers) ids.push_back(id);
    return ids;
}

int ScriptedUi::TimerInterval(int id) const {
    const auto found = m_timers.find(id);
    return found == m_timers.end() ? 0 : found->second.interval;
}

void ScriptedUi::TickAll() {
    // Loops over a copy of the ids, so a tick may start or stop timers without upsetting the loop.
    // A timer started during the round first ticks in the next one.
    for (int id : RunningTimers()) Tick(id);
}

bool ScriptedUi::Tick(int id) {
    const auto found = m_timers.find(id);
    if (found == m_timers.end()) return false;
    // The tick may stop its own timer, which erases the entry it came from.
    const auto tick = found->second.tick;
    tick();
    return true;
}

void ScriptedUi::PopupMenu(Container& owner, Menu& menu,
                           std::optional<std::pair<int, int>> positionTwips) {
    PopupRecord record{owner.Name(), menu.Name(), positionTwips, {}};
    std::string choice;
    if (!m_popupChoices.empty()) {
        choice = m_popupChoices.front();
        m_popupChoices.pop_front();
    }
    Menu* entry = choice.empty() ? nullptr : menu.Find(choice);
    // Find also matches the menu it starts from, so a choice naming the pop-up menu itself counts
    // as no entry.
    if (!choice.empty() && (entry == nullptr || entry == &menu))
        m_problems.push_back("pop-up menu " + menu.Name() + " has no entry " + choice);
    // Choosing a hidden or disabled entry is recorded as a dismissal, without a problem being
    // noted.
    const bool chosen = entry != nullptr && entry != &menu && entry->Visible() && entry->Enabled();
    if (chosen) record.chosen = choice;
    // Recorded before the click, so a pop-up opened by the click handler comes after this one in
    // the list.
    m_popups.push_back(record);
    if (chosen) entry->UserClick();
}

void ScriptedUi::RunModal(Form& form) {
    m_modalShows.push_back(form.Name());
    // Brings the list of shown forms up to date before the action runs, so the action can look
    // forms up in it.
    FormStateChanged(form);
    auto& actions = m_modalActions[form.Name()];
    if (actions.empty()) {
        m_problems.push_back(form.Name() + " was shown modally without a scripted action");
    } else {
        // Taken off the queue before it runs, because the action may show the same form again. The
        // inner showing then gets the next action instead of repeating this one.
        const FormAction action = std::move(actions.front());
        actions.pop_front();
        action(form);
        if (form.InModalSession())
            m_problems.push_back(form.Name() + " was left open by its scripted action");
    }
    if (form.InModalSession()) form.Unload();
}

void ScriptedUi::FormStateChanged(Form& form) {
    const bool shown = form.Visible() || form.InModalSession();
    // At most one of the two branches below acts, so found is not used again after push_back may
    // have invalidated it. A form that is hidden and shown again moves to the end.
    const auto found = std::find(m_shownForms.begin(), m_shownForms.end(), &form);
    if (shown && found == m_shownForms.end()) m_shownForms.push_back(&form);
    if (!shown && found != m_shownForms.end()) m_shownForms.erase(found);
}

// Compares addresses only and calls nothing on the form, which may already be partly destroyed.
void ScriptedUi::FormDestroyed(Form& form) { std::erase(m_shownForms, &form); }

}  // namespace zent::ui::testing
