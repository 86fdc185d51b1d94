/*
 * Builds the question asked before an event is deleted and turns the clicked button into a
 * DeleteChoice. It only asks; the caller does the deleting. An event that no host action names
 * gets a plain two-button question, any other a longer text with a choice about the actions.
 */
#include "EventDeletion.h"

#include <QMessageBox>
#include <QPushButton>

namespace zent::app {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Every line starts with its own line break, so the result can follow a colon directly: IN-1 and
// OUT-2 give a new line "when IN-1, fire OUT-2".
QString ActionLines(const std::vector<hosting::HostAction>& naming) {
    QString lines;
    for (const hosting::HostAction& action : naming)
        lines += QString("\n    when %1, fire %2").arg(Q(action.InputEventID), Q(action.OutputEventID));
    return lines;
}

}  // namespace

DeleteChoice AskToDeleteEvent(QWidget* parent, const QString& pluginName, const std::string& eventId,
                              const std::vector<hosting::HostAction>& naming, bool input) {
    QString text = QString("Delete the %1 event %2?").arg(pluginName, Q(eventId));
    QMessageBox box(QMessageBox::Question, kDeleteQuestionTitle, text, QMessageBox::NoButton, parent);
    if (naming.empty()) {
        QPushButton* remove = box.addButton("&Delete", QMessageBox::AcceptRole);
        box.setDefaultButton(remove);
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
        box.exec();
        return box.clickedButton() == remove ? DeleteChoice::DeleteOnly : DeleteChoice::Cancel;
    }
    // One action reads "1 host action names it" and "Remove it as well?", two read "2 host actions
    // name it" and "Remove them as well?".
    text += QString("\n\n%1 host action%2 name%3 it as %4 event:%5\n\nRemove %6 as well?")
                .arg(naming.size())
                .arg(naming.size() == 1 ? "" : "s")
                .arg(naming.size() == 1 ? "s" : "")
                .arg(input ? "its input" : "the output")
                .arg(ActionLines(naming))
                .arg(naming.size() == 1 ? "it" : "them");
    box.setText(text);
    QPushButton* withActions = box.addButton("Delete and &remove the actions", QMessageBox::AcceptRole);
    QPushButton* only = box.addButton("Delete, &keep the actions", QMessageBox::DestructiveRole);
    box.setDefaultButton(withActions);
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    if (box.clickedButton() == withActions) return DeleteChoice::DeleteWithActions;
    if (box.clickedButton() == only) return DeleteChoice::DeleteOnly;
    return DeleteChoice::Cancel;
}

}  // namespace zent::app
