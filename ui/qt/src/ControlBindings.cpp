// Widgets for the control kinds, each with what it reads from its control and what a
// person's action on it does.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>
#include <limits>

#include "ControlBinding.h"
#include "ElidingLabel.h"
#include "DrawingPainter.h"
#include "ListViewBinding.h"
#include "QtConvert.h"
#include "TextEdit.h"
#include "zent/ui/Ui.h"

namespace zent::ui::qt {

namespace {

// Keeps the control and the widget under their real types, so the kinds below need no casts.
// m_view is a plain pointer and does not notice when Qt deletes the widget: Sync tests the base's
// QPointer before it calls SyncKind, but a DetachKind has to test Widget() itself.
template <class C, class W>
class Binding : public ControlBinding {
public:
    Binding(C& control, W* widget, ParentWidgetOf parentOf)
        : ControlBinding(control, widget, std::move(parentOf)), m_model(control), m_view(widget) {}

protected:
    C& m_model;
    W* m_view;
};

class LabelBinding : public Binding<Label, ElidingLabel> {
public:
    using Binding::Binding;
    void SyncKind() override {
        // Qt centres label text vertically by default, which would put a short caption halfway
        // down a tall label.
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_view->setWordWrap(true);
        m_view->SetCaption(WithoutAccessKeyMarks(m_model.Caption()), ToQt(m_model.ToolTipText()));
    }
};

// The widget never limits the text (Qt's default maximum would cut a long one) and a
// person's edit changes only the characters typed over.
class TextBoxBinding : public Binding<TextBox, QLineEdit> {
public:
    TextBoxBinding(TextBox& box, QLineEdit* edit, ParentWidgetOf parentOf)
        : Binding(box, edit, std::move(parentOf)) {
        edit->setMaxLength(std::numeric_limits<int>::max());
        // textEdited reports a person's edits only, not setText. ApplyEdit gets the model's text,
        // what the widget showed for it at the last Sync and what the widget holds now, so m_shown
        // has to stay in step with the model's text between edits.
        QObject::connect(edit, &QLineEdit::textEdited, Context(), [this](const QString& text) {
            FromUser([&] { m_model.UserType(ApplyEdit(m_model.Text(), m_shown, text)); });
        });
    }
    void SyncKind() override {
        m_shown = ShowUtf8(m_model.Text());
        // setText moves the cursor to the end and drops the undo history, so it is left out when
        // the text already matches, as it does after ordinary typing.
        if (m_view->text() != m_shown.text) m_view->setText(m_shown.text);
        m_view->setReadOnly(m_model.Locked());
    }

private:
    ShownText m_shown;
};

class CheckBoxBinding : public Binding<CheckBox, QCheckBox> {
public:
    CheckBoxBinding(CheckBox& box, QCheckBox* widget, ParentWidgetOf parentOf)
        : Binding(box, widget, std::move(parentOf)) {
        // Qt has flipped the box by the time clicked arrives. The Sync at the end of FromUser sets
        // it from the model's value again, so the model decides what a click leads to.
        QObject::connect(widget, &QCheckBox::clicked, Context(),
                         [this] { FromUser([&] { m_model.UserClick(); }); });
    }
    void SyncKind() override {
        m_view->setText(ToQt(m_model.Caption()));
        const int value = m_model.Value();
        // The third state is open only while the model's value is kGrayed; otherwise Qt's own
        // click cycle would pass through it.
        m_view->setTristate(value == kGrayed);
        m_view->setCheckState(value == kChecked  ? Qt::Checked
                              : value == kGrayed ? Qt::PartiallyChecked
                                                 : Qt::Unchecked);
    }
};

class OptionBinding : public Binding<OptionButton, QRadioButton> {
public:
    OptionBinding(OptionButton& option, QRadioButton* widget, ParentWidgetOf parentOf)
        : Binding(option, widget, std::move(parentOf)) {
        // The model keeps the group exclusive; Qt's own grouping would clear options
        // behind the model's back.
        widget->setAutoExclusive(false);
        // Without Qt's grouping, a click on an option that is already set clears it in the widget.
        // The Sync after UserClick sets it again if the model still has it chosen.
        QObject::connect(widget, &QRadioButton::clicked, Context(),
                         [this] { FromUser([&] { m_model.UserClick(); }); });
    }
    void SyncKind() override {
        m_view->setText(ToQt(m_model.Caption()));
        m_view->setChecked(m_model.Value());
    }
};

// Items are re-read only when they differ, so that a long list does not flicker.
template <class W>
void ShowItems(const ListControl& list, W& widget, const std::function<QString(int)>& itemText) {
    // The counts are compared first, then the texts up to the first difference: with three items
    // on both sides and the second one changed, two are compared and then all three are filled in
    // anew. Refilling loses the widget's current item, so callers set the selection afterwards.
    bool same = widget.count() == list.ListCount();
    for (int i = 0; same && i < widget.count(); ++i) same = itemText(i) == ToQt(list.List(i));
    if (same) return;
    widget.clear();
    for (int i = 0; i < list.ListCount(); ++i) widget.addItem(ToQt(list.List(i)));
}

class ComboBinding : public Binding<ComboBox, QComboBox> {
public:
    ComboBinding(ComboBox& combo, QComboBox* widget, ParentWidgetOf parentOf)
        : Binding(combo, widget, std::move(parentOf)) {
        // activated reports only a person's choice, and does so even when the item chosen is the
        // current one, so choosing it again still reaches UserSelect.
        QObject::connect(widget, &QComboBox::activated, Context(),
                         [this](int index) { FromUser([&] { m_model.UserSelect(index); }); });
    }
    void SyncKind() override {
        ShowItems(m_model, *m_view, [&](int i) { return m_view->itemText(i); });
        // Has to follow ShowItems, because Qt makes the first item added to an empty combo box
        // current. A ListIndex of -1 leaves no item chosen.
        m_view->setCurrentIndex(m_model.ListIndex());
    }
};

// Tells a left click on the item that was selected already: the list itself tells only a
// change of the current row, but a click on the selected item runs its handler too.
class ListBoxWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void(int row)> onClickSelected;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const QListWidgetItem* under = itemAt(event->position().toPoint());
        const int row = under == nullptr ? -1 : this->row(under);
        // Read before the base class handles the press, since that changes the selection:
        // afterwards a newly clicked item would look as if it had been selected all along.
        const bool wasSelected = under != nullptr && under->isSelected();
        QListWidget::mousePressEvent(event);
        if (wasSelected && event->button() == Qt::LeftButton && onClickSelected)
            onClickSelected(row);
    }
};

// A person cannot take the selection away from a list box (the model has no such action):
// a Ctrl+click that clears the widget's selection shows the model's again.
class ListBoxBinding : public Binding<ListBox, ListBoxWidget> {
public:
    ListBoxBinding(ListBox& list, ListBoxWidget* widget, ParentWidgetOf parentOf)
        : Binding(list, widget, std::move(parentOf)) {
        QObject::connect(widget, &QListWidget::currentRowChanged, Context(), [this](int row) {
            // Row -1 means that no row is current, which is not a choice. With row 2 selected, a
            // click on row 4 arrives here and selects 4; a click on row 2 changes no current row
            // and comes through onClickSelected instead, so neither click selects twice.
            if (row >= 0 && row != m_model.ListIndex()) FromUser([&] { m_model.UserSelect(row); });
        });
        QObject::connect(widget, &QListWidget::itemSelectionChanged, Context(), [this] {
            if (m_view->selectedItems().isEmpty() && m_model.ListIndex() >= 0) Sync();
        });
        widget->onClickSelected = [this](int row) { FromUser([&] { m_model.UserSelect(row); }); };
    }
    // Detach has to run while this class still exists; from the base destructor the virtual call
    // would no longer reach the DetachKind below. The base's own call then finds the work done.
    ~ListBoxBinding() override { Detach(); }
    void DetachKind() override {
        // The callback holds this binding, and the widget may outlive it, so the callback is
        // cleared. If Qt has deleted the widget already, m_view must not be used.
        if (Widget() != nullptr) m_view->onClickSelected = nullptr;
    }
    void SyncKind() override {
        ShowItems(m_model, *m_view, [&](int i) { return m_view->item(i)->text(); });
        const int index = m_model.ListIndex();
        if (index < 0) {
            m_view->clearSelection();
            m_view->setCurrentRow(-1);
        } else {
            // ClearAndSelect selects the row even when it is already the current one, which is the
            // case after a Ctrl+click has cleared only its selection.
            m_view->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    }
};

class ButtonBinding : public Binding<CommandButton, QPushButton> {
public:
    ButtonBinding(CommandButton& button, QPushButton* widget, ParentWidgetOf parentOf)
        : Binding(button, widget, std::move(parentOf)) {
        QObject::connect(widget, &QPushButton::clicked, Context(),
                         [this] { FromUser([&] { m_model.UserClick(); }); });
    }
    void SyncKind() override { m_view->setText(ToQt(m_model.Caption())); }
};

class FrameBinding : public Binding<Frame, QGroupBox> {
public:
    using Binding::Binding;
    // Only the title is set here. Controls inside the frame have bindings of their own, whose Sync
    // puts each one into the widget that the parent lookup returns.
    void SyncKind() override { m_view->setTitle(ToQt(m_model.Caption())); }
};

class PictureBinding : public Binding<PictureBox, PictureWidget> {
public:
    using Binding::Binding;
    ~PictureBinding() override { Detach(); }
    void SyncKind() override { m_view->SetPicture(ToQt(m_model.Picture())); }
    // Ends the widget's watch on the control's drawing surface. A widget that lives on still
    // paints its image, but no longer the drawing.
    void DetachKind() override {
        if (Widget() != nullptr) m_view->Detach();
    }
};

class ScrollBinding : public Binding<HScrollBar, QScrollBar> {
public:
    ScrollBinding(HScrollBar& bar, QScrollBar* widget, ParentWidgetOf parentOf)
        : Binding(bar, widget, std::move(parentOf)) {
        // valueChanged also fires when code sets the value or when a new range cuts it off. Only
        // the signal blocker in Sync keeps the calls below from coming back as a person's
        // scrolling.
        QObject::connect(widget, &QScrollBar::valueChanged, Context(),
                         [this](int value) { FromUser([&] { m_model.UserScroll(value); }); });
    }
    void SyncKind() override {
        const int min = m_model.Min();
        const int max = m_model.Max();
        // Qt wants min <= max; a bar whose Max is below Min runs the other way.
        m_view->setInvertedAppearance(max < min);
        m_view->setInvertedControls(max < min);
        // The range comes before the value, because Qt limits a value to the range in force. With
        // Min 100 and Max 0 the range is 0 to 100 and the inverted appearance puts 100 at the left
        // end.
        m_view->setRange(std::min(min, max), std::max(min, max));
        m_view->setSingleStep(m_model.SmallChange());
        m_view->setPageStep(m_model.LargeChange());
        m_view->setValue(m_model.Value());
    }
};

template <class B, class W, class C>
std::unique_ptr<ControlBinding> Bind(Control& control, W* widget, ParentWidgetOf parentOf) {
    auto binding = std::make_unique<B>(static_cast<C&>(control), widget, std::move(parentOf));
    // The first Sync waits until the object is complete: SyncKind is pure virtual in the base, so
    // the base constructor could not call it.
    binding->Sync();
    return binding;
}

}  // namespace

// Kind() picks the class that Bind casts the control to, so the two must agree in each case. The
// new widget starts as a child of `parent`, and the Sync in Bind moves it if the parent lookup
// gives another widget. A kind without a case gives nullptr.
std::unique_ptr<ControlBinding> BindControl(Control& control, QWidget* parent,
                                            ParentWidgetOf parentOf) {
    auto& p = parentOf;
    switch (control.Kind()) {
    case ControlKind::Label:
        return Bind<LabelBinding, ElidingLabel, Label>(control, new ElidingLabel(parent), p);
    case ControlKind::TextBox:
        return Bind<TextBoxBinding, QLineEdit, TextBox>(control, new QLineEdit(parent), p);
    case ControlKind::CheckBox:
        return Bind<CheckBoxBinding, QCheckBox, CheckBox>(control, new QCheckBox(parent), p);
    case ControlKind::OptionButton:
        return Bind<OptionBinding, QRadioButton, OptionButton>(control, new QRadioButton(parent), p);
    case ControlKind::ComboBox:
        return Bind<ComboBinding, QComboBox, ComboBox>(control, new QComboBox(parent), p);
    case ControlKind::ListBox:
        return Bind<ListBoxBinding, ListBoxWidget, ListBox>(control, new ListBoxWidget(parent), p);
    case ControlKind::CommandButton:
        return Bind<ButtonBinding, QPushButton, CommandButton>(control, new QPushButton(parent), p);
    case ControlKind::Frame:
        return Bind<FrameBinding, QGroupBox, Frame>(control, new QGroupBox(parent), p);
    case ControlKind::PictureBox: {
        auto& box = static_cast<PictureBox&>(control);
        return Bind<PictureBinding, PictureWidget, PictureBox>(
            control, new PictureWidget(box.Surface(), parent), p);
    }
    case ControlKind::HScrollBar:
        return Bind<ScrollBinding, QScrollBar, HScrollBar>(
            control, new QScrollBar(Qt::Horizontal, parent), p);
    case ControlKind::ListView: return BindListView(static_cast<ListView&>(control), parent, p);
    }
    return nullptr;
}

}  // namespace zent::ui::qt
