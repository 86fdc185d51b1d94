#include "ListViewBinding.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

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
// selected the row under the pointer when the handler opens its menu.
class ListViewWidget : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<void(MouseButton, int shift, QPoint)> onPress;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QTableWidget::mousePressEvent(event);
        const QPoint position = viewport()->mapTo(this, event->position().toPoint());
        if (onPress) onPress(ToButton(event->button()), ShiftMask(event->modifiers()), position);
    }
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
        QObject::connect(table, &QTableWidget::itemSelectionChanged, Context(), [this] {
            const auto rows = m_table->selectionModel()->selectedRows();
            if (!rows.isEmpty()) FromUser([&] { m_model.UserSelectItem(rows.first().row() + 1); });
        });
        table->onPress = [this](MouseButton button, int shift, QPoint at) {
            FromUser([&] {
                m_model.UserMouseDown(button, shift, PixelsToTwips(at.x()), PixelsToTwips(at.y()));
            });
        };
    }
    ~ListViewBinding() override { Detach(); }

    void DetachKind() override {
        if (Widget() != nullptr) m_table->onPress = nullptr;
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

    void SyncRows() {
        const int rows = m_model.ItemCount();
        const int columns = m_model.ColumnCount();
        m_table->setRowCount(rows);
        for (int r = 1; r <= rows; ++r) {
            const ListItem& item = m_model.Item(r);
            for (int c = 0; c < columns; ++c)
                SetCell(*m_table, r - 1, c, ToQt(c == 0 ? item.Text() : item.SubItem(c)));
        }
        const ListItem* selected = m_model.SelectedItem();
        if (selected == nullptr) {
            m_table->clearSelection();
        } else {
            m_table->selectRow(selected->Index() - 1);
        }
    }

    ListView& m_model;
    ListViewWidget* m_table;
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
