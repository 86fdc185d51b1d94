// The change rule through real widgets: a person's change on the Qt widget runs the model's
// handler once; a change in code runs it once and shows on the widget without running it
// again; setting the value it has runs nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>

#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

// Runs one test body over five control kinds, each described by a set of functions. The body
// builds a control named C, shows the form in a Qt window and finds the widget that belongs to C.
// It changes the value first through the widget and then twice through the model, comparing both
// sides and a shared count of handler runs. The functions are filled in by position, so their
// order here must match the entries in Cases.
struct QtChangeCase {
    std::string kind;
    std::function<void(Form&, int& fired)> build;  // control "C" counting its handler
    std::function<void(QWidget&)> userChange;      // on the widget, as a person would
    std::function<void(Form&)> setInCode;          // to a value it does not have
    // Repeats the value that setInCode has just set, so it has a meaning only after that call.
    std::function<void(Form&)> setSameInCode;
    // Must number the states in the same way as widgetValue, because the test compares the two
    // results directly.
    std::function<int(Form&)> modelValue;
    std::function<int(QWidget&)> widgetValue;
};

// Lets GoogleTest print the kind on a failure; the function members have no useful printed form.
void PrintTo(const QtChangeCase& c, std::ostream* os) { *os << c.kind; }

template <class T>
T& C(Form& form) {
    return form.Get<T>("C");
}

// The cast yields null when the widget is of another class. Throwing then fails the test with a
// message instead of going on with a null pointer.
template <class W>
W& As(QWidget& widget) {
    auto* typed = qobject_cast<W*>(&widget);
    if (typed == nullptr) throw std::runtime_error("unexpected widget kind");
    return *typed;
}

// A case works only if its values keep moving: the user's change must differ from the start, and
// the change in code must differ from that. The check box goes 0, 1, 0 and the option group -1, 0,
// 1.
std::vector<QtChangeCase> Cases() {
    return {
        {"CheckBox",
         [](Form& f, int& n) { f.Add<CheckBox>("C").OnClick = [&n] { ++n; }; },
         [](QWidget& w) { As<QCheckBox>(w).click(); },
         [](Form& f) { C<CheckBox>(f).SetValue(kUnchecked); },
         [](Form& f) { C<CheckBox>(f).SetValue(kUnchecked); },
         [](Form& f) { return C<CheckBox>(f).Value(); },
         [](QWidget& w) { return As<QCheckBox>(w).isChecked() ? 1 : 0; }},
        // The value of an option group: 0 when C is chosen, 1 for Other, -1 for neither.
        {"OptionButton",
         [](Form& f, int& n) {
             // Both options count into the same variable. Choosing Other also clears C, so a count
             // that rises by just one shows that the clearing ran no handler.
             f.Add<OptionButton>("C").OnClick = [&n] { ++n; };
             auto& other = f.Add<OptionButton>("Other");
             other.Move(0, 400, 1200, 255);
             other.OnClick = [&n] { ++n; };
         },
         [](QWidget& w) { As<QRadioButton>(w).click(); },
         [](Form& f) { f.Get<OptionButton>("Other").SetValue(true); },
         [](Form& f) { f.Get<OptionButton>("Other").SetValue(true); },
         [](Form& f) {
             return C<OptionButton>(f).Value() ? 0 : f.Get<OptionButton>("Other").Value() ? 1 : -1;
         },
         [](QWidget& w) { return As<QRadioButton>(w).isChecked() ? 0 : 1; }},
        {"ComboBox",
         [](Form& f, int& n) {
             auto& c = f.Add<ComboBox>("C");
             // Three entries leave room for the key press to select one and for the code to move
             // on to the last, index 2.
             c.AddItem("COM 1");
             c.AddItem("COM 3");
             c.AddItem("COM 12");
             c.OnClick = [&n] { ++n; };
         },
         [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Down); },
         [](Form& f) { C<ComboBox>(f).SetListIndex(2); },
         [](Form& f) { C<ComboBox>(f).SetListIndex(2); },
         [](Form& f) { return C<ComboBox>(f).ListIndex(); },
         [](QWidget& w) { return As<QComboBox>(w).currentIndex(); }},
        {"ListBox",
         [](Form& f, int& n) {
             auto& c = f.Add<ListBox>("C");
             // Gives the list enough height for its rows, since the case clicks on the second one
             // by position.
             c.Move(0, 0, 1200, 1500);
             for (const char* text : {"0", "1", "2"}) c.AddItem(text);
             c.OnClick = [&n] { ++n; };
         },
         [](QWidget& w) {
             auto& list = As<QListWidget>(w);
             // The click goes to the viewport because item rectangles are given in its
             // coordinates, not in those of the list widget.
             QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                               list.visualItemRect(list.item(1)).center());
         },
         [](Form& f) { C<ListBox>(f).SetListIndex(2); },
         [](Form& f) { C<ListBox>(f).SetListIndex(2); },
         [](Form& f) { return C<ListBox>(f).ListIndex(); },
         [](QWidget& w) { return As<QListWidget>(w).currentRow(); }},
        {"HScrollBar",
         [](Form& f, int& n) {
             auto& c = f.Add<HScrollBar>("C");
             c.SetMin(15);
             // Max lies below Min, yet the widget has to report the same number as the model and
             // not a mirrored one.
             c.SetMax(-2000);
             // 15 is the highest number in the range, so the single step down used below has room
             // to change the value.
             c.SetValue(15);
             // Connected last, so changes made while setting the range and the start value are not
             // counted.
             c.OnChange = [&n] { ++n; };
         },
         [](QWidget& w) { As<QScrollBar>(w).triggerAction(QAbstractSlider::SliderSingleStepSub); },
         [](Form& f) { C<HScrollBar>(f).SetValue(-1500); },
         [](Form& f) { C<HScrollBar>(f).SetValue(-1500); },
         [](Form& f) { return C<HScrollBar>(f).Value(); },
         [](QWidget& w) { return As<QScrollBar>(w).value(); }},
    };
}

class QtChangeRule : public ::testing::TestWithParam<QtChangeCase> {};

TEST_P(QtChangeRule, WidgetChangeFiresOnceAndCodeChangeIsShownWithoutASecondRun) {
    QtUiHost host;
    Form form(host, "frmTest");
    int fired = 0;
    GetParam().build(form, fired);
    // Everything has been added by now; the window and its widgets are looked up after Show.
    form.EndDesign();
    form.Show();
    QtFormWindow* window = host.WindowOf(form);
    ASSERT_NE(window, nullptr);
    QWidget* widget = window->WidgetOf(form.Get<Control>("C"));
    ASSERT_NE(widget, nullptr);
    // Read from the model before anything is changed, so that the user's change can be told from
    // the starting value.
    const int before = GetParam().modelValue(form);

    GetParam().userChange(*widget);
    EXPECT_EQ(fired, 1) << "a person's change on the widget runs the handler once";
    const int afterUser = GetParam().modelValue(form);
    EXPECT_NE(afterUser, before) << "the widget's change reached the model";
    EXPECT_EQ(GetParam().widgetValue(*widget), afterUser);

    GetParam().setInCode(form);
    // Updating the widget may make Qt report a change of its own; if that came back to the model
    // as a user's change, the count would be 3.
    EXPECT_EQ(fired, 2) << "a change in code runs the handler once, not again through Qt";
    // Makes sure the value really moved; otherwise the comparison below could pass on a widget
    // that was never updated.
    EXPECT_NE(GetParam().modelValue(form), afterUser);
    EXPECT_EQ(GetParam().widgetValue(*widget), GetParam().modelValue(form))
        << "the widget shows the change made in code";

    GetParam().setSameInCode(form);
    EXPECT_EQ(fired, 2) << "setting the value it has runs nothing";
}

// The kind is used as the test name, so a new case needs a unique one made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, QtChangeRule, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.kind; });

}  // namespace
}  // namespace zent::ui::qt
