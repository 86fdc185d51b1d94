/*
 * Keeps a two-column grid and the shared HostActionTable in step in both directions. A person's
 * edit arrives through itemChanged in RowChanged(), which saves it and marks the row with the
 * action now stored; changes from elsewhere are noticed by a timer that compares the table's
 * revision with m_shownRevision and refills the grid. m_filling is set while the tab itself writes
 * to cells, so that its own writes are not taken for edits.
 */
#include "HostActionsTab.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <utility>

namespace zent::app {
namespace {

// Where a row keeps the action the table holds for it, so that an edit replaces that one.
constexpr int kSavedRole = Qt::UserRole + 1;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

HostActionsTab::HostActionsTab(hosting::HostActionTable& table, QWidget* parent)
    : QWidget(parent), m_table(table) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("When the input event on the left is raised, the host fires the "
                                 "output event on the right. Each change is saved at once.", this));
    m_rows = new QTableWidget(0, 2, this);
    m_rows->setHorizontalHeaderLabels({"When input event", "fire output event"});
    m_rows->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(m_rows);
    auto* buttons = new QHBoxLayout();
    auto* add = new QPushButton("Add acti&on", this);
    auto* remove = new QPushButton("&Remove action", this);
    m_state = new QLabel(this);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(m_state, 1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] {
        // The new row has no items yet, so nothing is saved until something is typed into it.
        m_rows->insertRow(m_rows->rowCount());
        m_rows->setCurrentCell(m_rows->rowCount() - 1, 0);
    });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveCurrentRow(); });
    connect(m_rows, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { RowChanged(item->row()); });
    auto* follow = new QTimer(this);
    connect(follow, &QTimer::timeout, this, [this] { FollowTable(); });
    follow->start(kFollowIntervalMs);
    // The itemChanged connection already exists here; m_filling keeps these first rows from being
    // saved back.
    Fill();
}

void HostActionsTab::Fill() {
    m_filling = true;
    // The revision first: a change that lands while the rows are read is shown at the next look.
    m_shownRevision = m_table.Revision();
    const auto actions = m_table.All();
    // Rows still being typed are not in the table yet; they stay below the saved ones.
    std::vector<hosting::HostAction> typing;
    // Collected before the rows are cleared, since clearing deletes the items that hold both the
    // typed text and the saved mark.
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (!SavedActionOf(row)) typing.push_back(ActionInRow(row));
    m_rows->setRowCount(0);
    for (const hosting::HostAction& action : actions) {
        const int row = m_rows->rowCount();
        m_rows->insertRow(row);
        m_rows->setItem(row, 0, new QTableWidgetItem(Q(action.InputEventID)));
        m_rows->setItem(row, 1, new QTableWidgetItem(Q(action.OutputEventID)));
        MarkSaved(row, action);
    }
    // These rows get no saved mark, so the next refill recognises them as unsaved and carries them
    // over again.
    for (const hosting::HostAction& action : typing) {
        const int row = m_rows->rowCount();
        m_rows->insertRow(row);
        m_rows->setItem(row, 0, new QTableWidgetItem(Q(action.InputEventID)));
        m_rows->setItem(row, 1, new QTableWidgetItem(Q(action.OutputEventID)));
    }
    m_filling = false;
}

// A row counts as saved only if its first cell carries exactly two strings. A missing cell or one
// never marked gives nullopt, which RowChanged() takes as "add" and RemoveCurrentRow() as "only on
// screen".
std::optional<hosting::HostAction> HostActionsTab::SavedActionOf(int row) const {
    const QTableWidgetItem* item = m_rows->item(row, 0);
    if (item == nullptr) return std::nullopt;
    const QStringList saved = item->data(kSavedRole).toStringList();
    if (saved.size() != 2) return std::nullopt;
    return hosting::HostAction{saved[0].toStdString(), saved[1].toStdString()};
}

void HostActionsTab::MarkSaved(int row, const hosting::HostAction& action) {
    QTableWidgetItem* item = m_rows->item(row, 0);
    if (item == nullptr) {
        item = new QTableWidgetItem();
        m_rows->setItem(row, 0, item);
    }
    // Setting data raises itemChanged, so the flag must be up. The earlier value is put back
    // rather than false, because Fill() calls this in the middle of its own filling.
    const bool filling = std::exchange(m_filling, true);
    item->setData(kSavedRole, QStringList{Q(action.InputEventID), Q(action.OutputEventID)});
    m_filling = filling;
}

// A cell without an item reads as empty and outer spaces are dropped, so " IN-1 " equals a saved
// IN-1 and causes no write.
hosting::HostAction HostActionsTab::ActionInRow(int row) const {
    auto text = [&](int column) {
        const QTableWidgetItem* item = m_rows->item(row, column);
        return item == nullptr ? std::string() : item->text().trimmed().toStdString();
    };
    return {text(0), text(1)};
}

void HostActionsTab::RowChanged(int row) {
    if (m_filling) return;
    const hosting::HostAction action = ActionInRow(row);
    const std::optional<hosting::HostAction> saved = SavedActionOf(row);
    if (saved && *saved == action) return;
    // Emptying one cell of a saved row ends here too: the table keeps the old action until both
    // IDs are filled in again.
    if (action.InputEventID.empty() || action.OutputEventID.empty()) {
        Tell("Fill in both event IDs; the action is saved then.");
        return;
    }
    if (const auto problem = hosting::ActionProblem(action)) {
        Tell(Q("Not saved: " + *problem));
        return;
    }
    // Read before the save to tell this change from others. With 7 shown, 7 here and 8 afterwards,
    // 8 becomes the shown revision; had another change already made it 8 here, 7 would stay and
    // the timer would refill.
    const std::uint64_t before = m_table.Revision();
    try {
        if (saved) m_table.Replace(*saved, action);
        else m_table.Add(action);
    } catch (const std::exception& e) {
        // The typed text stays in the row and its mark is left as it was, so a later edit still
        // replaces the same stored action.
        Tell(Q(std::string("Not saved: ") + e.what()));
        return;
    }
    MarkSaved(row, action);
    // Only this save since the rows were shown: they are up to date. A change from elsewhere
    // (the web, while a person typed) leaves the revision behind, so the next look shows it.
    if (before == m_shownRevision && m_table.Revision() == before + 1) m_shownRevision = before + 1;
    // Tell() writes to the same label, so "Saved" has to be set after it.
    Tell({});
    m_state->setText("Saved");
}

// An unsaved row is just dropped from the grid. A saved one leaves the table first and the grid
// second, so a failed removal keeps it visible.
void HostActionsTab::RemoveCurrentRow() {
    const int row = m_rows->currentRow();
    if (row < 0) return;
    const std::optional<hosting::HostAction> saved = SavedActionOf(row);
    if (!saved) {
        m_rows->removeRow(row);
        return;
    }
    try {
        m_table.Remove(*saved);
    } catch (const std::exception& e) {
        Tell(Q(std::string("Not removed: ") + e.what()));
        return;
    }
    m_rows->removeRow(row);
    // Also takes over the new revision, so the timer does not treat this removal as a change from
    // elsewhere.
    Fill();
    Tell({});
    m_state->setText("Removed");
}

// A cell's editor is a child of the table that has the focus.
QWidget* HostActionsTab::OpenEditor() const {
    QWidget* focus = QApplication::focusWidget();
    // Focus on the grid itself means a cell is selected but not being edited, so that case gives
    // null.
    return focus != nullptr && focus != m_rows && m_rows->isAncestorOf(focus) ? focus : nullptr;
}

void HostActionsTab::CommitEditing() {
    // Leaving the editor hands its text to the cell, which saves the row.
    if (QWidget* editor = OpenEditor()) editor->clearFocus();
}

void HostActionsTab::FollowTable() {
    // A refill would destroy the cell being edited, so it waits while an editor is open. The
    // revisions still differ then, and the next timer tick tries again.
    if (m_table.Revision() == m_shownRevision || OpenEditor() != nullptr) return;
    Fill();
}

void HostActionsTab::Tell(const QString& problem) {
    m_problem = problem;
    m_state->setText(problem);
}

QString HostActionsTab::Problem() const { return m_problem; }

}  // namespace zent::app
