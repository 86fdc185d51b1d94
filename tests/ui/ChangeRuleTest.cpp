// Setting a value in code runs the same handler as the user's change when the value changes,
// and nothing when it does not: one table over every control kind with a change action.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "zent/ui/Ui.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::ui {
namespace {

// One control kind as steps that run in the order build, setInCode, setSameInCode, userChange,
// each relying on the value the step before left. They find the control by the name "C", so build
// must add it under that name. The kind also becomes part of the test's name: it must be unique
// and made of letters, digits or underscores.
struct ChangeCase {
    std::string kind;
    std::function<void(Form&, int& fired)> build;  // adds control "C" and counts its handler
    std::function<void(Form&)> setInCode;          // a value it does not have yet
    std::function<void(Form&)> setSameInCode;      // the value it has now
    std::function<void(Form&)> userChange;         // a person changes it to another value
};

// GoogleTest calls this to name the case in a failure message; without it the struct would be
// printed as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.kind; }

template <class T>
T& C(Form& form) {
    return form.Get<T>("C");
}

std::vector<ChangeCase> Cases() {
    return {
        {"CheckBox",
         [](Form& f, int& n) { f.Add<CheckBox>("C").OnClick = [&n] { ++n; }; },
         [](Form& f) { C<CheckBox>(f).SetValue(kChecked); },
         [](Form& f) { C<CheckBox>(f).SetValue(kChecked); },
         [](Form& f) { C<CheckBox>(f).UserClick(); }},
        {"OptionButton",
         [](Form& f, int& n) {
             // The handler sits on "C" only. The case needs "Other" because a click on a button
             // that is already on changes nothing: the user first moves the choice away and then
             // back, and only the way back may count.
             f.Add<OptionButton>("C").OnClick = [&n] { ++n; };
             f.Add<OptionButton>("Other");
         },
         [](Form& f) { C<OptionButton>(f).SetValue(true); },
         [](Form& f) { C<OptionButton>(f).SetValue(true); },
         [](Form& f) {
             f.Get<OptionButton>("Other").UserClick();
             C<OptionButton>(f).UserClick();
         }},
        {"ComboBox",
         [](Form& f, int& n) {
             // Two entries are needed, so that the user can pick a different one (0) from the one
             // set in code (1).
             auto& c = f.Add<ComboBox>("C");
             c.AddItem("COM1");
             c.AddItem("COM3");
             c.OnClick = [&n] { ++n; };
         },
         [](Form& f) { C<ComboBox>(f).SetListIndex(1); },
         [](Form& f) { C<ComboBox>(f).SetListIndex(1); },
         [](Form& f) { C<ComboBox>(f).UserSelect(0); }},
        {"ListBox",
         [](Form& f, int& n) {
             // Setting index 0 must count as a change, so a new list may not start with its first
             // entry selected.
             auto& c = f.Add<ListBox>("C");
             c.AddItem("0");
             c.AddItem("1");
             c.OnClick = [&n] { ++n; };
         },
         [](Form& f) { C<ListBox>(f).SetListIndex(0); },
         [](Form& f) { C<ListBox>(f).SetListIndex(0); },
         [](Form& f) { C<ListBox>(f).UserSelect(1); }},
        {"HScrollBar",
         [](Form& f, int& n) {
             // The range runs downwards, from 15 to -2000, and both -100 and 0 lie within it. The
             // handler is attached last, so setting up the range and the start value cannot count.
             auto& c = f.Add<HScrollBar>("C");
             c.SetMin(15);
             c.SetMax(-2000);
             c.SetValue(15);
             c.OnChange = [&n] { ++n; };
         },
         [](Form& f) { C<HScrollBar>(f).SetValue(-100); },
         [](Form& f) { C<HScrollBar>(f).SetValue(-100); },
         [](Form& f) { C<HScrollBar>(f).UserScroll(0); }},
    };
}

class ChangeRule : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeRule, CodeChangeFiresOnceSameValueNothingUserChangeOnce) {
    testing::ScriptedUi host;
    Form form(host, "frmTest");
    int fired = 0;
    GetParam().build(form, fired);
    form.EndDesign();
    form.Show();
    // The counts below are running totals, so a call during building would shift them all; the
    // test stops here instead.
    ASSERT_EQ(fired, 0) << "building the control ran its handler";

    GetParam().setInCode(form);
    EXPECT_EQ(fired, 1) << "a change in code runs the handler once";
    GetParam().setSameInCode(form);
    EXPECT_EQ(fired, 1) << "setting the value it has runs nothing";
    GetParam().userChange(form);
    EXPECT_EQ(fired, 2) << "a user's change runs the handler once";
}

// Runs the test once for each case and names it after the kind, so a failure shows at once which
// control broke the rule.
INSTANTIATE_TEST_SUITE_P(EveryKind, ChangeRule, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.kind; });

}  // namespace
}  // namespace zent::ui
