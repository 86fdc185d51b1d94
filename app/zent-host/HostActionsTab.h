// The window's tab of host actions. Every change a person makes is saved at once: a row whose
// two event IDs are filled in is written to the table (and so to its file) when the cell is
// left, a removed row is removed from it. Changes made elsewhere (the web routes) are shown
// as they happen.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "zent/hosting/plugins/HostActions.h"

class QLabel;
class QTableWidget;

namespace zent::app {

class HostActionsTab : public QWidget {
public:
    HostActionsTab(hosting::HostActionTable& table, QWidget* parent);

    QTableWidget* Rows() const { return m_rows; }
    // Ends the edit of a cell in progress, so that what was typed is saved (before quitting).
    void CommitEditing();
    // Shows the table again when it changed elsewhere; a row being typed stays.
    void FollowTable();
    // The last saving problem shown, empty when the last change was saved.
    QString Problem() const;

    static constexpr int kFollowIntervalMs = 500;

private:
    void Fill();
    void RowChanged(int row);
    void RemoveCurrentRow();
    std::optional<hosting::HostAction> SavedActionOf(int row) const;
    void MarkSaved(int row, const hosting::HostAction& action);
    hosting::HostAction ActionInRow(int row) const;
    void Tell(const QString& problem);
    QWidget* OpenEditor() const;

    hosting::HostActionTable& m_table;
    QTableWidget* m_rows = nullptr;
    QLabel* m_state = nullptr;
    std::uint64_t m_shownRevision = 0;
    bool m_filling = false;
    QString m_problem;
};

}  // namespace zent::app
