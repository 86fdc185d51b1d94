#include "ListViewBinding.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <utility>

#include "QtConvert.h"

namespace zent::ui::qt {

namespace {

MouseButton ToButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

// Shift mask as the list view reports it: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftMask(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// Reports a mouse press after the table has handled it, so that a right click has already
// selected the row under the pointer when the handler opens its menu. A left click on the row
// that was selected already, and still is when the button is released (a Ctrl+click clears
// it), is told as a click again: the table itself tells only selection changes.
class ListViewWidget : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<void(MouseButton, int shift, QPoint)> onPress;
    std::function<void(int row)> onClickSelected;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const int row = rowAt(event->position().toPoint().y());
        m_pressedSelectedRow =
            event->button() == Qt::LeftButton && row >= 0 && selectionModel()->isRowSelected(row)
                ? row
                : -1;
        QTableWidget::mousePressEvent(event);
        const QPoint position = viewport()->mapTo(this, event->position().toPoint());
        if (onPress) onPress(ToButton(event->button()), ShiftMask(event->modifiers()), position);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTableWidget::mouseReleaseEvent(event);
        const int row = std::exchange(m_pressedSelectedRow, -1);
        if (row >= 0 && row == rowAt(event->position().toPoint().y()) &&
            selectionModel()->isRowSelected(row) && onClickSelected) {
            onClickSelected(row);
        }
    }

private:
    int m_pressedSelectedRow = -1;
};

void SetCell(QTableWidget& table, int row, int column, const QString& text) {
    QTableWidgetItem* cell = table.item(row, column);
    if (cell == nullptr) {
        table.setItem(row, column, new QTableWidgetItem(text));
    } else if (cell->text() != text) {
        cell->setText(text);
    }
}

class ListViewBinding : public ControlBinding {
public:
    ListViewBinding(ListView& view, ListViewWidget* table, ParentWidgetOf parentOf)
        : ControlBinding(view, table, std::move(parentOf)), m_model(view), m_table(table) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->hide();
        // Rows as high as a line of the form's font, as a report-style list shows them.
        table->verticalHeader()->setDefaultSectionSize(17);
        table->horizontalHeader()->setFixedHeight(19);
        table->horizontalHeader()->setHighlightSections(false);
        table->setWordWrap(false);
        // The model follows the table both ways: a selection the person cleared is cleared
        // in the model too, so nothing acts on a row that no longer looks selected.
        QObject::connect(table, &QTableWidget::itemSelectionChanged, Context(), [this] {
            const auto rows = m_table->selectionModel()->selectedRows();
            if (rows.isEmpty()) {
                FromUser([&] { m_model.UserClearSelection(); });
            } else {
                FromUser([&] { m_model.UserSelectItem(rows.first().row() + 1); });
            }
        });
        table->onClickSelected = [this](int row) {
            FromUser([&] { m_model.UserSelectItem(row + 1); });
        };
        table->onPress = [this](MouseButton button, int shift, QPoint at) {
            FromUser([&] {
                m_model.UserMouseDown(button, shift, PixelsToTwips(at.x()), PixelsToTwips(at.y()));
            });
        };
        m_rowConnection = view.RowsChanged().Connect([this](const RowChange& change) {
            ShowRowChange(change);
        });
    }
    ~ListViewBinding() override { Detach(); }

    void DetachKind() override {
        m_model.RowsChanged().Disconnect(m_rowConnection);
        if (Widget() != nullptr) {
            m_table->onPress = nullptr;
            m_table->onClickSelected = nullptr;
        }
    }

    void SyncKind() override {
        SyncColumns();
        SyncRows();
    }

private:
    void SyncColumns() {
        const int columns = m_model.ColumnCount();
        m_table->setColumnCount(columns);
        QStringList headers;
        for (int c = 1; c <= columns; ++c) headers << ToQt(m_model.Column(c).Text);
        m_table->setHorizontalHeaderLabels(headers);
        for (int c = 1; c <= columns; ++c)
            m_table->setColumnWidth(c - 1, TwipsToPixels(m_model.Column(c).Width));
    }

    // A row notice touches only the row it names: filling a long table one row at a time
    // must not re-read the rows already shown.
    void ShowRowChange(const RowChange& change) {
        if (Widget() == nullptr) return;
        const QSignalBlocker blocker(m_table);
        switch (change.what) {
        case RowChange::What::Added:
            m_table->insertRow(change.index - 1);
            SyncRow(change.index);
            break;
        case RowChange::What::Changed: SyncRow(change.index); break;
        case RowChange::What::Removed: m_table->removeRow(change.index - 1); break;
        case RowChange::What::Cleared: m_table->setRowCount(0); break;
        }
        // Only a removal or a clear can take the selection with it.
        if (change.what == RowChange::What::Removed || change.what == RowChange::What::Cleared)
            SyncSelection();
    }

    void SyncRow(int index) {
        const ListItem& item = m_model.Item(index);
        const int columns = m_model.ColumnCount();
        for (int c = 0; c < columns; ++c)
            SetCell(*m_table, index - 1, c, ToQt(c == 0 ? item.Text() : item.SubItem(c)));
    }

    void SyncRows() {
        const int rows = m_model.ItemCount();
        m_table->setRowCount(rows);
        for (int r = 1; r <= rows; ++r) SyncRow(r);
        SyncSelection();
    }

    void SyncSelection() {
        const ListItem* selected = m_model.SelectedItem();
        if (selected == nullptr) {
            m_table->clearSelection();
        } else {
            m_table->selectRow(selected->Index() - 1);
        }
    }

    ListView& m_model;
    ListViewWidget* m_table;
    int m_rowConnection = 0;
};

}  // namespace

std::unique_ptr<ControlBinding> BindListView(ListView& view, QWidget* parent,
                                             ParentWidgetOf parentOf) {
    auto binding = std::make_unique<ListViewBinding>(view, new ListViewWidget(parent),
                                                     std::move(parentOf));
    binding->Sync();
    return binding;
}

}  // namespace zent::ui::qt
