#include "QtHostUi.h"

#include "zent/hosting/program/HeadlessUiHost.h"

namespace zent::app {

QtHostUi::QtHostUi(hosting::EditorAnswers& answers, std::function<void(const std::string&)> note)
    : QtUiHost("Zent host"), m_answers(answers), m_note(std::move(note)) {}

void QtHostUi::RunModal(ui::Form& form) {
    if (hosting::AnswerQueuedEditor(m_answers, form, m_note)) return;
    QtUiHost::RunModal(form);
}

}  // namespace zent::app
